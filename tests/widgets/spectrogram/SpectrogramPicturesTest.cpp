/*
 * Paints spectrogram histories for a held chord and a log sweep, saves them as pictures in the
 * light and dark theme, and checks that the sound left visible marks. A signal is a function of
 * frame and channel; paintHistory feeds it tick by tick to a fresh widget until the width is full,
 * then paints once. Since every call builds its own harness, no history passes from one picture to
 * the next.
 */
#include "tests/widgets/AudioFeed.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/spectrogram/SpectrogramWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
constexpr double pictureRate = 48000.0;
constexpr int framesPerTick = 800;   // 16.7 ms at 48 kHz, as the heartbeat reads
constexpr int ticks = 733;           // one line per pixel of the default width

/** A little noise, then the notes of C major 7 coming in one by one and held. */
float arpeggio (int frame, int channel)
{
    const auto tick = frame / framesPerTick;
    // Ticks 0 to 99 hold noise alone, then a note joins every 120 ticks: tick 100 gives 1, tick
    // 220 gives 2, and tick 460 gives (460 - 100) / 120 + 1 = 4, where the limit keeps it.
    const auto notes = tick < 100 ? 0 : juce::jlimit (1, 4, (tick - 100) / 120 + 1);
    auto sum = 0.006f * noiseAt (frame, channel);
    for (int i = 0; i < notes; ++i)
        sum += 0.22f * (float) std::sin (2.0 * std::numbers::pi * cMajorSeventhHertz[i] * frame / pictureRate);
    return sum;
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
        // Offsetting by the frames already played lets the phase run on from block to block,
        // without a click at the joins.
        const auto start = tick * framesPerTick;
        harness.audio ([&] (int frame, int channel) { return signal (start + frame, channel); }, framesPerTick, pictureRate);
        harness.tick();
    }
    return harness.paint (theme().canvasBackground);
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
    const auto sweep = logSweep (ticks * framesPerTick, pictureRate);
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
        // Same shape and theme, so that the signal is the sole difference; 2000 pixels are under 1
        // % of 733 x 323.
        const auto silent = paintHistory (false, silence, picture.shape);
        EXPECT_GT (differingPixels (heard, silent, heard.getBounds()), 2000) << picture.name;
    }
}
