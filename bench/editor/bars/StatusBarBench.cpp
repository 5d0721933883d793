#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/text/TextMeasure.h"
#include "canvas/kit/look/Theme.h"
#include "editor/bars/StatusBar.h"
#include "engine/dsp/Metronome.h"
#include "instruments/player/MidiFilePlayer.h"

#include <benchmark/benchmark.h>

// The status bar as the editor drives it: a relayout after a setter, a full repaint at the
// default width, the two calls of every 16 ms heartbeat, and the eliding of a long path.
namespace
{
struct Fixture
{
    Fixture()
    {
        ensureEmbeddedFontsLoaded();
        applyTheme (0, juce::Colour (0xFFFF5B5B));
        player.lengthSeconds = 240.0;
        player.fileLoaded = true;
        auto bars = std::make_shared<std::vector<float>>();
        for (int i = 0; i < 120; ++i)
            bars->push_back (2.0f * (float) i);
        player.barTimes = bars;
        player.positionSeconds = 80.0;
        metronome.setRunning (true);
        bar.attachMetronome (&metronome);
        bar.attachPlayer (&player);
        bar.setPlayerLoaded (true);
        bar.setKeyIndex (21);
        bar.setSize (1100, 48);
    }

    Metronome metronome;
    MidiFilePlayer player;
    StatusBar bar;
};

void BM_StatusBarLayout (benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
        f.bar.resized();
}

void BM_StatusBarPaint (benchmark::State& state)
{
    Fixture f;
    juce::Image image (juce::Image::ARGB, f.bar.getWidth(), f.bar.getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        f.bar.paintEntireComponent (g, false);
    }
}

void BM_StatusBarHeartbeat (benchmark::State& state)
{
    Fixture f;
    int tick = 0;
    for (auto _ : state)
    {
        f.player.positionSeconds = 80.0 + 0.016 * (tick % 100);
        f.bar.setMidiActivity ((++tick / 8) % 2 == 0);
        f.bar.updateSeekProgress();
    }
}

void BM_ElideLongPath (benchmark::State& state)
{
    ensureEmbeddedFontsLoaded();
    const auto font = getInterfaceFont (12.5f, 500);
    const auto path = "Saved to /home/someone/Music/Sonolume Recordings/" + juce::String::repeatedString ("a long folder name/", 10)
                    + "Sonolume Clip 2024-05-01 21-14-03.wav +2 stems";
    for (auto _ : state)
        benchmark::DoNotOptimize (elideFromStart (path, font, 300));
}
} // namespace

BENCHMARK (BM_StatusBarLayout);
BENCHMARK (BM_StatusBarPaint);
BENCHMARK (BM_StatusBarHeartbeat);
BENCHMARK (BM_ElideLongPath);

// Components want JUCE's message thread, which lives from the start to the end of main.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
