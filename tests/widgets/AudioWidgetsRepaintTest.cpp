#include "tests/widgets/AudioFeed.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/spectrogram/SpectrogramWidget.h"
#include "widgets/spectrum/SpectrumWidget.h"

#include <gtest/gtest.h>

// What the audio widgets' ticks cost the painter: a widget that sound moves repaints on nearly
// every tick; once silence has let every decay run out (and a scrolling picture has scrolled
// through) its ticks repaint nothing, until sound comes back.

using namespace widgettest;

namespace
{
struct AudioKind
{
    const char* id;
    int ticksToSettle;       // of silence, until nothing moves any more
    int leastMoved;          // repaints in 30 ticks of sound
    int ticksToShowSound;    // for the first repaint when sound comes back
    std::function<void (VizWidget&)> setUp;
};

/** The spectrum falls by the time between ticks: a sixtieth of a second each, as the heartbeat's. */
void heartbeatClocks (VizWidget& widget)
{
    auto now = std::make_shared<double> (0.0);
    dynamic_cast<SpectrumWidget&> (widget).setClocks ({ [now] { return *now += 1000.0 / 60.0; }, [now] { return (juce::uint32) *now; } });
}

int repaintsOf (const RepaintCounter& counter)
{
    return counter.whole + (int) counter.areas.size();
}
} // namespace

TEST (AudioWidgetsRepaint, SoundRepaintsAndSilenceStopsOnceTheDecaysAreDone)
{
    // the spectrogram and the waveform scroll their whole width through; the waveform's band
    // colours fade for a while first; the loudness reading changes a block (100 ms) at a time
    const AudioKind kinds[] = {
        { "spectrum", 240, 25, 1, heartbeatClocks },
        { "spectrogram", 800, 25, 1, [] (VizWidget&) {} },
        { "spectrogram", 800, 25, 1, [] (VizWidget& w) { dynamic_cast<SpectrogramWidget&> (w).setReassign (true); } },
        { "oscilloscope", 60, 25, 1, [] (VizWidget&) {} },
        { "vuMeter", 300, 25, 1, [] (VizWidget&) {} },
        { "loudness", 300, 4, 7, [] (VizWidget&) {} },
        { "stereometer", 300, 25, 1, [] (VizWidget&) {} },
        { "waveform", 1600, 25, 1, [] (VizWidget&) {} },
    };
    for (const auto& kind : kinds)
    {
        WidgetHarness harness (kind.id);
        const auto standard = standardSizes (kind.id)[2];
        harness.setSize (standard.width, standard.height);
        kind.setUp (harness.widget());
        auto& counter = RepaintCounter::attach (harness.widget());

        AudioFeed chord (harness, chordWithNoise (48000.0, 2.0));
        chord.ticks (30);
        EXPECT_GE (repaintsOf (counter), kind.leastMoved) << kind.id << " moved by sound";

        AudioFeed quiet (harness, silence);
        quiet.ticks (kind.ticksToSettle);
        counter.reset();
        quiet.ticks (120);
        EXPECT_EQ (repaintsOf (counter), 0) << kind.id << " after the decays";

        chord.position = quiet.position;
        chord.ticks (kind.ticksToShowSound);
        EXPECT_GE (repaintsOf (counter), 1) << kind.id << " when sound comes back";
    }
}
