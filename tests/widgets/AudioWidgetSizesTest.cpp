#include "tests/widgets/AudioSignals.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/oscilloscope/OscilloscopeWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

// The audio widgets at 0 x 0, their minimum and their default size: each paints, and once it heard
// a chord its picture differs from the same widget's in silence.
TEST (AudioWidgetSizes, EveryStandardSizePaintsAndTheSignalShows)
{
    struct Row
    {
        const char* kind;
        int colourMode;   // the oscilloscope's; -1 leaves the widget as made
        int ticks;
        int differing;
    };
    const Row rows[] = {
        { "spectrum", -1, 2, 100 },      { "spectrogram", -1, 20, 20 },  { "oscilloscope", 0, 1, 100 },
        { "oscilloscope", 1, 1, 100 },   { "oscilloscope", 4, 1, 100 },
    };
    for (const auto& row : rows)
    {
        for (const auto& size : standardSizes (row.kind))
        {
            WidgetHarness quiet (row.kind), loud (row.kind);
            for (auto* h : { &quiet, &loud })
            {
                h->setSize (size.width, size.height);
                if (row.colourMode >= 0)
                    h->as<OscilloscopeWidget>().setColourMode (row.colourMode);
            }
            quiet.tick (row.ticks);
            loud.audio (cMajorSeventh (48000.0), 16384);
            loud.tick (row.ticks);
            const auto a = quiet.paint(), b = loud.paint();
            if (size.width > 0)
            {
                EXPECT_GT (differingPixels (a, b, a.getBounds()), row.differing) << row.kind << " " << row.colourMode << ", " << size.name;
            }
        }
    }
}
