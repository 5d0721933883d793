/*
 * Saves the oscilloscope as three named pictures, in colour modes 0, 1 and 3; the shared helper
 * receives a callback that sets the mode, and nothing is compared with a reference here.
 */
#include "tests/widgets/AudioPictures.h"
#include "widgets/oscilloscope/OscilloscopeWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

TEST (OscilloscopePictures, AChordInTheAccentInBandColoursAndOnAMap)
{
    struct Picture
    {
        const char* name;
        int colourMode;
    };
    for (const auto picture : { Picture { "oscilloscope-cmaj7", 0 }, Picture { "oscilloscope-cmaj7-multiband", 1 },
                                Picture { "oscilloscope-cmaj7-viridis", 3 } })
        saveAudioPictures ("oscilloscope", picture.name, 10,
                           [&] (VizWidget& widget) { dynamic_cast<OscilloscopeWidget&> (widget).setColourMode (picture.colourMode); });
}
