#include "tests/widgets/AudioSignals.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/oscilloscope/OscilloscopeWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
/** An oscilloscope at its default size showing C major 7 in a colour mode. */
juce::Image paintChord (bool light, int colourMode, bool silent = false)
{
    WidgetHarness harness ("oscilloscope", { .light = light });
    harness.setSize (550, 242);
    harness.as<OscilloscopeWidget>().setColourMode (colourMode);
    harness.audio (silent ? Signal (silence) : cMajorSeventh (48000.0), 8000);
    harness.tick();
    return harness.paint (light ? juce::Colour (0xFFF7F7F9) : juce::Colour (0xFF0C0C0F));
}
} // namespace

TEST (OscilloscopePictures, AChordInTheAccentInBandColoursAndOnAMap)
{
    struct Picture
    {
        const char* name;
        int colourMode;
    };
    for (const auto picture : { Picture { "oscilloscope-cmaj7", 0 }, Picture { "oscilloscope-cmaj7-multiband", 1 },
                                Picture { "oscilloscope-cmaj7-viridis", 3 } })
    {
        savePicturesInBothThemes (picture.name, [&] (bool light) { return paintChord (light, picture.colourMode); });

        const auto heard = paintChord (false, picture.colourMode), silent = paintChord (false, picture.colourMode, true);
        EXPECT_GT (differingPixels (heard, silent, heard.getBounds()), 2000) << picture.name;
    }
}
