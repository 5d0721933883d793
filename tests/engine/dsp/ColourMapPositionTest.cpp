#include "engine/dsp/ColourMapPosition.h"

#include <gtest/gtest.h>

TEST (SpectrumHighlight, MapsALevelOntoTheColourMap)
{
    struct Row
    {
        int mode;
        float peakRange, averageWidth, peak;
        float value, reference;
        float expected;
    };
    const Row rows[] {
        // relative to the peak
        { 1, 45.0f, 10.0f, -10.0f, -10.0f, 0.0f, 1.0f },
        { 1, 45.0f, 10.0f, -10.0f, -55.0f, 0.0f, 0.0f },
        { 1, 45.0f, 10.0f, -10.0f, -32.5f, 0.0f, 0.5f },
        { 1, 45.0f, 10.0f, -10.0f, -80.0f, 0.0f, 0.0f }, // below the range
        { 1, 45.0f, 10.0f, -10.0f, 0.0f, 0.0f, 1.0f },   // above the peak
        { 1, 0.25f, 10.0f, -10.0f, -10.5f, 0.0f, 0.5f }, // a range below 1 dB acts as 1
        // relative to the reference
        { 2, 45.0f, 10.0f, 0.0f, -30.0f, -30.0f, 0.5f },
        { 2, 45.0f, 10.0f, 0.0f, -25.0f, -30.0f, 0.75f },
        { 2, 45.0f, 10.0f, 0.0f, -40.0f, -30.0f, 0.0f },
        { 2, 45.0f, 10.0f, 0.0f, -10.0f, -30.0f, 1.0f },
        { 2, 45.0f, 0.1f, 0.0f, -29.75f, -30.0f, 0.75f }, // a width below 1 dB in total acts as 1
        { 0, 45.0f, 10.0f, 0.0f, -35.0f, -30.0f, 0.25f }, // any other mode maps as mode 2
    };

    for (const auto& row : rows)
    {
        const SpectrumHighlight highlight { row.mode, row.peakRange, row.averageWidth, row.peak };
        EXPECT_FLOAT_EQ (colourMapPosition (highlight, row.value, row.reference), row.expected)
            << "mode " << row.mode << ", range " << row.peakRange << ", width " << row.averageWidth << ", peak "
            << row.peak << ", value " << row.value << ", reference " << row.reference;
    }
}
