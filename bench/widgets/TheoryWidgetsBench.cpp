#include "bench/BenchSupport.h"
#include "tests/widgets/WidgetHarness.h"

#include <benchmark/benchmark.h>

// The five music-theory widgets' costs per frame, each with glow on: a repaint of C major 7 (after
// a hover or a setting: the glows keep their blurred masks), a paint after the chord changed
// (new glow shapes), each at the kind's default size and at full screen; the heartbeat's tick;
// and a new chord arriving (texts, names and shapes made again; the chord detected beforehand).
// A paint after a chord not shown lately finds nothing kept for it.
namespace
{
const auto cMajorSeventh = NoteSnapshot::fromNotes ({ 60, 64, 67, 71 }, {});
const auto dMinorSeventh = NoteSnapshot::fromNotes ({ 62, 65, 69, 72 }, {});

struct TheoryBench
{
    TheoryBench (const char* kind, int width, int height) : harness (kind, { .glow = true })
    {
        harness.setSize (width, height);
        harness.widget().onNotes (cMajorSeventh);
        image = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    /** The other of the two chords. */
    void changeChord()
    {
        harness.widget().onNotes ((other = ! other) ? dMinorSeventh : cMajorSeventh);
    }

    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    widgettest::WidgetHarness harness;
    juce::Image image;
    bool other = false;
};

void paintSameChord (benchmark::State& state, const char* kind, int width, int height)
{
    TheoryBench bench (kind, width, height);
    juce::Graphics g (bench.image);
    bench.harness.paintInto (g);
    for (auto _ : state)
        bench.harness.paintInto (g);
}

void paintNewChord (benchmark::State& state, const char* kind, int width, int height)
{
    TheoryBench bench (kind, width, height);
    juce::Graphics g (bench.image);
    bench.harness.paintInto (g);
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.changeChord();
        state.ResumeTiming();
        bench.harness.paintInto (g);
    }
}

// A paint after a chord the widget has not shown lately: nothing kept for it.
void paintUnseenChord (benchmark::State& state, const char* kind, int width, int height)
{
    TheoryBench bench (kind, width, height);
    juce::Graphics g (bench.image);
    bench.harness.paintInto (g);
    const auto chords = benchsupport::chordsNeverSeenLately (60);
    size_t next = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto& chord = chords[next++ % chords.size()];
        bench.harness.widget().onNotes (NoteSnapshot::fromNotes (juce::Array<int> (chord.data(), (int) chord.size()), {}));
        state.ResumeTiming();
        bench.harness.paintInto (g);
    }
}

void tick (benchmark::State& state, const char* kind)
{
    TheoryBench bench (kind, 367, 162);
    for (auto _ : state)
        bench.harness.tick();
}

void newChord (benchmark::State& state, const char* kind)
{
    TheoryBench bench (kind, 367, 162);
    for (auto _ : state)
        bench.changeChord();
}
} // namespace

#define THEORY_PAINT(kind, width, height)                                                                                 \
    BENCHMARK_CAPTURE (paintSameChord, kind##_##width##x##height, #kind, width, height)->Unit (benchmark::kMicrosecond); \
    BENCHMARK_CAPTURE (paintNewChord, kind##_##width##x##height, #kind, width, height)->Unit (benchmark::kMicrosecond);  \
    BENCHMARK_CAPTURE (paintUnseenChord, kind##_##width##x##height, #kind, width, height)->Unit (benchmark::kMicrosecond)

THEORY_PAINT (chordName, 367, 162);
THEORY_PAINT (chordName, 1920, 1080);
THEORY_PAINT (keyBadge, 183, 81);
THEORY_PAINT (keyBadge, 1920, 1080);
THEORY_PAINT (chromaticStrip, 367, 81);
THEORY_PAINT (chromaticStrip, 1920, 1080);
THEORY_PAINT (notePills, 550, 81);
THEORY_PAINT (notePills, 1920, 1080);
THEORY_PAINT (circleOfFifths, 367, 323);
THEORY_PAINT (circleOfFifths, 1920, 1080);

#define THEORY_UPDATE(kind)                                                      \
    BENCHMARK_CAPTURE (tick, kind, #kind)->Unit (benchmark::kMicrosecond);      \
    BENCHMARK_CAPTURE (newChord, kind, #kind)->Unit (benchmark::kMicrosecond)

THEORY_UPDATE (chordName);
THEORY_UPDATE (keyBadge);
THEORY_UPDATE (chromaticStrip);
THEORY_UPDATE (notePills);
THEORY_UPDATE (circleOfFifths);
