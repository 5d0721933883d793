/*
 * Checks the functions behind the spectrum's axis: where it ends, where a frequency lies on it
 * from 0 to 1, and how many decibels a slope adds.
 */
#include "widgets/spectrum/SpectrumAxis.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (SpectrumAxis, TheAxisRunsFrom20HertzTo20KilohertzOrTheNyquistFrequency)
{
    struct Row
    {
        double sampleRate;
        double top;
    };
    // The top is the smaller of 20 kHz and half the rate, but at least 21 Hz: a rate of 30 would
    // give 15, below the axis's start at 20.
    for (const auto row : { Row { 48000.0, 20000.0 }, Row { 44100.0, 20000.0 }, Row { 32000.0, 16000.0 }, Row { 16000.0, 8000.0 },
                            Row { 30.0, 21.0 } })
        EXPECT_DOUBLE_EQ (spectrumTopFrequency (row.sampleRate), row.top) << row.sampleRate;
}

TEST (SpectrumAxis, EachScalePlacesFrequenciesItsOwnWay)
{
    struct Row
    {
        int scale;
        double hertz;
        float position;
    };
    // Log puts sqrt (20 * 20000) = 632.456 Hz halfway, linear (20 + 20000) / 2 = 10010 Hz. The
    // unknown scales 3 and -1 count as log.
    const Row rows[] = {
        { 0, 20.0, 0.0f },      { 0, 20000.0, 1.0f },   { 0, 632.456, 0.5f },   { 0, 10.0, 0.0f },     { 0, 30000.0, 1.0f },
        { 3, 632.456, 0.5f },   { -1, 632.456, 0.5f },  { 2, 10010.0, 0.5f },   { 2, 20.0, 0.0f },
        // mel (f) = 2595 log10 (1 + f / 700): halfway between mel 20 and mel 20000 is 3160.57 Hz
        { 1, 3160.57, 0.5f },   { 1, 20000.0, 1.0f },
    };
    for (const auto& row : rows)
        EXPECT_NEAR (spectrumAxisPosition (row.hertz, 48000.0, row.scale), row.position, 1.0e-4f) << row.scale << " at " << row.hertz;

    // at 32 kHz the axis ends at 16 kHz, with 10 kHz well inside it
    EXPECT_FLOAT_EQ (spectrumAxisPosition (16000.0, 32000.0, 0), 1.0f);
    EXPECT_NEAR (spectrumAxisPosition (10000.0, 32000.0, 0), std::log (500.0) / std::log (800.0), 1.0e-5);
}

TEST (SpectrumAxis, TheSlopeTurnsAboutOneKilohertz)
{
    struct Row
    {
        float slope;
        float hertz;
        float offset;
    };
    // The offset is slope * log2 (hertz / 1000). 0 Hz counts as 1 Hz, which gives 3 * log2 (0.001)
    // = -29.897, and a slope of 0.00005 counts as none.
    for (const auto row : { Row { 3.0f, 2000.0f, 3.0f }, Row { 3.0f, 500.0f, -3.0f }, Row { 3.0f, 1000.0f, 0.0f }, Row { 6.0f, 4000.0f, 12.0f },
                            Row { -6.0f, 4000.0f, -12.0f }, Row { 3.0f, 0.0f, -29.897353f }, Row { 0.00005f, 8000.0f, 0.0f } })
        EXPECT_NEAR (spectrumSlopeOffset (row.slope, row.hertz), row.offset, 1.0e-4f) << row.slope << " at " << row.hertz;
}
