#include "tests/widgets/AudioSignals.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/spectrogram/SpectrogramWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
constexpr double rate = 48000.0;
constexpr int framesPerTick = 800;   // 16.7 ms at 48 kHz, as the heartbeat reads
constexpr int ticks = 733;           // one line per pixel of the default width

/** The notes of C major 7 coming in one by one, then held. */
float arpeggio (int frame, int channel)
{
    const auto notes = juce::jlimit (0, 4, (frame / framesPerTick - 100) / 120 + 1);
    return cMajorSeventh (rate, frame / framesPerTick < 100 ? 0 : notes) (frame, channel);
}

/** A spectrogram at its default size that heard the signal for the whole width, shaped by the
    caller. */
juce::Image paintHistory (bool light, const Signal& signal, const std::function<void (SpectrogramWidget&)>& shape)
{
    WidgetHarness harness ("spectrogram", { .light = light });
    auto& spectrogram = harness.as<SpectrogramWidget>();
    shape (spectrogram);
    harness.setSize (733, 323);
    for (int tick = 0; tick < ticks; ++tick)
    {
        const auto start = tick * framesPerTick;
        harness.audio ([&] (int frame, int channel) { return signal (start + frame, channel); }, framesPerTick, rate);
        harness.tick();
    }
    return harness.paint (light ? juce::Colour (0xFFF7F7F9) : juce::Colour (0xFF0C0C0F));
}

struct Picture
{
    const char* name;
    Signal signal;
    std::function<void (SpectrogramWidget&)> shape;
};
} // namespace

TEST (SpectrogramPictures, AChordAndASweepClassicAndSharp)
{
    const auto sweep = logSweep (ticks * framesPerTick, rate);
    const auto classic = [] (SpectrogramWidget&) {};
    const auto sharp = [] (SpectrogramWidget& w) { w.setReassign (true); };
    const Picture pictures[] = {
        { "spectrogram-classic-cmaj7", arpeggio, classic },
        { "spectrogram-sharp-cmaj7", arpeggio, sharp },
        { "spectrogram-classic-sweep", sweep, classic },
        { "spectrogram-sharp-sweep", sweep, sharp },
        { "spectrogram-sharp-cmaj7-vertical-accent", arpeggio,
          [] (SpectrogramWidget& w)
          {
              w.setReassign (true);
              w.setOrientation (1);
              w.setColourMap (0);
          } },
    };

    for (const auto& picture : pictures)
    {
        savePicturesInBothThemes (picture.name, [&] (bool light) { return paintHistory (light, picture.signal, picture.shape); });

        const auto heard = paintHistory (false, picture.signal, picture.shape);
        const auto silent = paintHistory (false, silence, picture.shape);
        EXPECT_GT (differingPixels (heard, silent, heard.getBounds()), 2000) << picture.name;
    }
}
