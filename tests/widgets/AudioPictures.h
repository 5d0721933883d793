#pragma once
#include "tests/widgets/AudioFeed.h"
#include "tests/widgets/WidgetTestSupport.h"

// Pictures of the audio widgets for review: a widget at its kind's default size, fed the chord
// with noise and painted over the canvas background, in both themes; each picture must differ
// from the same widget kept silent, so the signal is known to show.
namespace widgettest
{
/** Sets up, feeds ticks sixtieths of a second of the chord (swelling that often a second) and
    saves <name>-dark.png and <name>-light.png. */
inline void saveAudioPictures (const juce::String& kind, const juce::String& name, int ticks,
                               const std::function<void (VizWidget&)>& setUp, double swellHz = 0.0)
{
    const auto standard = standardSizes (kind)[2];
    savePicturesInBothThemes (name, [&] (bool light)
    {
        WidgetHarness loud (kind, { .light = light }), silent (kind, { .light = light });
        for (auto* harness : { &loud, &silent })
        {
            harness->setSize (standard.width, standard.height);
            setUp (harness->widget());
        }
        AudioFeed (loud, chordWithNoise (48000.0, swellHz)).ticks (ticks);
        silent.tick (ticks);

        const auto canvas = theme().canvasBackground;
        const auto picture = loud.paint (canvas);
        EXPECT_GT (differingPixels (picture, silent.paint (canvas), picture.getBounds()), picture.getWidth()) << name << " shows the chord";
        return picture;
    });
}
} // namespace widgettest
