#include "tests/widgets/AudioFeed.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/spectrum/SpectrumWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
/** A spectrum at its default size that heard C major 7 with an A5 that has just stopped, so the
    ghost still holds it; shaped by the caller. */
juce::Image paintChord (bool light, const std::function<void (SpectrumWidget&)>& shape, bool silent = false)
{
    WidgetHarness harness ("spectrum", { .light = light });
    harness.setSize (550, 242);
    auto& spectrum = harness.as<SpectrumWidget>();
    // a heartbeat's time between ticks, so that the fall and the picture do not hang on the machine
    auto now = std::make_shared<double> (0.0);
    spectrum.setClocks ({ [now] { return *now += 1000.0 / 60.0; }, [now] { return (juce::uint32) *now; } });
    shape (spectrum);
    if (! silent)
    {
        harness.audio (mix (chordWithNoise (48000.0), sine (880.0, 0.2, 48000.0)), 16384);
        harness.tick (4);
        harness.audio (chordWithNoise (48000.0), 16384);
        harness.tick (12);
    }
    return harness.paint (theme().canvasBackground);
}

struct SpectrumPicture
{
    const char* name;
    std::function<void (SpectrumWidget&)> shape;
};

const SpectrumPicture pictures[] = {
    { "spectrum-cmaj7", [] (SpectrumWidget&) {} },
    { "spectrum-cmaj7-bars-level-accent",
      [] (SpectrumWidget& w)
      {
          w.setShape (0);
          w.setColourMap (0);
          w.setHighlight (1);
          w.setHighlightAmount (1.0f);
      } },
    { "spectrum-cmaj7-both-contrast-viridis",
      [] (SpectrumWidget& w)
      {
          w.setShape (2);
          w.setColourMap (2);
          w.setHighlight (2);
      } },
    { "spectrum-cmaj7-all-mel-slope",
      [] (SpectrumWidget& w)
      {
          w.setShape (3);
          w.setScale (1);
          w.setSlope (4.5f);
          w.setColourMap (5);
      } },
};
} // namespace

TEST (SpectrumPictures, AChordInEachLookAndTheme)
{
    for (const auto& picture : pictures)
    {
        savePicturesInBothThemes (picture.name, [&] (bool light) { return paintChord (light, picture.shape); });

        // the chord is there: against the same widget in silence, most of the plot changed
        const auto heard = paintChord (false, picture.shape), silent = paintChord (false, picture.shape, true);
        EXPECT_GT (differingPixels (heard, silent, heard.getBounds()), 550 * 242 / 10) << picture.name;
    }
}
