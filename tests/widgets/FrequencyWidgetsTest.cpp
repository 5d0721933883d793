/*
 * Builds widgets by kind name in a WidgetHarness and checks their class, their exact minimum and
 * default sizes, and their pictures. The picture test runs two harnesses of a kind with equal
 * size, colour mode and tick count, so the audio pushed into one is the input that sets them
 * apart.
 */
#include "tests/widgets/AudioFeed.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/oscilloscope/OscilloscopeWidget.h"
#include "widgets/spectrogram/SpectrogramWidget.h"
#include "widgets/spectrum/SpectrumWidget.h"

#include <gtest/gtest.h>

// What the three spectral kinds share: the factory makes their classes, and at 0 x 0, their minimum
// and their default size each paints, and once it heard a chord its picture differs from the same
// widget's in silence.

using namespace widgettest;

namespace
{
template <typename Kind>
bool isMadeAs (const char* kind)
{
    WidgetHarness harness (kind);
    // A pointer cast gives null for another class, so the expectation fails instead of
    // std::bad_cast being thrown; a class derived from Kind also passes.
    return dynamic_cast<Kind*> (&harness.widget()) != nullptr;
}
} // namespace

TEST (FrequencyWidgets, EachKindIsMadeAsItsOwnClass)
{
    EXPECT_TRUE (isMadeAs<SpectrumWidget> ("spectrum"));
    EXPECT_TRUE (isMadeAs<SpectrogramWidget> ("spectrogram"));
    EXPECT_TRUE (isMadeAs<OscilloscopeWidget> ("oscilloscope"));
}

TEST (FrequencyWidgets, EveryStandardSizePaintsAndTheSignalShows)
{
    struct Row
    {
        const char* kind;
        int colourMode;   // the oscilloscope's; -1 leaves the widget as made
        int ticks;
        // Exclusive lower bound in pixels: at 100, a count of 100 fails and 101 passes.
        int differing;
        std::pair<int, int> minimum, standard;
    };
    const Row rows[] = {
        { "spectrum", -1, 2, 100, { 115, 52 }, { 550, 242 } },     { "spectrogram", -1, 20, 20, { 153, 52 }, { 733, 323 } },
        { "oscilloscope", 0, 1, 100, { 115, 52 }, { 550, 242 } },  { "oscilloscope", 1, 1, 100, { 115, 52 }, { 550, 242 } },
        { "oscilloscope", 4, 1, 100, { 115, 52 }, { 550, 242 } },
    };
    for (const auto& row : rows)
    {
        const auto sizes = standardSizes (row.kind);
        // Index 0 is the 0 x 0 size, so the minimum is at 1 and the default at 2.
        EXPECT_EQ (std::pair (sizes[1].width, sizes[1].height), row.minimum) << row.kind;
        EXPECT_EQ (std::pair (sizes[2].width, sizes[2].height), row.standard) << row.kind;

        for (const auto& size : sizes)
        {
            WidgetHarness quiet (row.kind), loud (row.kind);
            for (auto* h : { &quiet, &loud })
            {
                h->setSize (size.width, size.height);
                if (row.colourMode >= 0)
                    h->as<OscilloscopeWidget>().setColourMode (row.colourMode);
            }
            quiet.tick (row.ticks);
            // All 16384 frames, about 0.34 s at 48 kHz, go in before the first tick, since push
            // does not tick.
            AudioFeed (loud, chordWithNoise()).push (16384);
            loud.tick (row.ticks);
            const auto a = quiet.paint(), b = loud.paint();
            // At 0 x 0 painting is the whole check: there is no area in which pixels could differ.
            if (size.width > 0)
            {
                EXPECT_GT (differingPixels (a, b, a.getBounds()), row.differing) << row.kind << " " << row.colourMode << ", " << size.name;
            }
        }
    }
}
