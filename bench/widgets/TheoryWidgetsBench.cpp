#include "bench/BenchSupport.h"
#include "canvas/kit/EmbeddedFonts.h"
#include "tests/widgets/WidgetHarness.h"

#include <benchmark/benchmark.h>

// The five music-theory widgets' costs per frame, each with C major 7 sounding and glow on: a
// paint at the kind's default size and at full screen, the heartbeat's tick, and a new chord
// arriving (texts, names and shapes made again; the chord is detected beforehand).
namespace
{
const juce::Array<int> cMajorSeventh { 60, 64, 67, 71 };
const juce::Array<int> dMinorSeventh { 62, 65, 69, 72 };

struct TheoryBench
{
    TheoryBench (const char* kind, int width, int height) : harness (kind, { .glow = true })
    {
        ensureEmbeddedFontsLoaded();
        harness.setSize (width, height);
        harness.notes (cMajorSeventh, cMajorSeventh);
        image = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    widgettest::WidgetHarness harness;
    juce::Image image;
};

void paint (benchmark::State& state, const char* kind, int width, int height)
{
    TheoryBench bench (kind, width, height);
    juce::Graphics g (bench.image);
    for (auto _ : state)
        bench.harness.paintInto (g);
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
    const auto first = NoteSnapshot::fromNotes (cMajorSeventh, {});
    const auto second = NoteSnapshot::fromNotes (dMinorSeventh, {});
    auto& widget = bench.harness.widget();
    bool other = false;
    for (auto _ : state)
        widget.onNotes ((other = ! other) ? second : first);
}
} // namespace

BENCHMARK_CAPTURE (paint, chordName_367x162, "chordName", 367, 162)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paint, chordName_1920x1080, "chordName", 1920, 1080)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paint, keyBadge_183x81, "keyBadge", 183, 81)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paint, keyBadge_1920x1080, "keyBadge", 1920, 1080)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paint, chromaticStrip_367x81, "chromaticStrip", 367, 81)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paint, chromaticStrip_1920x1080, "chromaticStrip", 1920, 1080)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paint, notePills_550x81, "notePills", 550, 81)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paint, notePills_1920x1080, "notePills", 1920, 1080)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paint, circleOfFifths_367x323, "circleOfFifths", 367, 323)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paint, circleOfFifths_1920x1080, "circleOfFifths", 1920, 1080)->Unit (benchmark::kMicrosecond);

BENCHMARK_CAPTURE (tick, chordName, "chordName")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (tick, keyBadge, "keyBadge")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (tick, chromaticStrip, "chromaticStrip")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (tick, notePills, "notePills")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (tick, circleOfFifths, "circleOfFifths")->Unit (benchmark::kMicrosecond);

BENCHMARK_CAPTURE (newChord, chordName, "chordName")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (newChord, keyBadge, "keyBadge")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (newChord, chromaticStrip, "chromaticStrip")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (newChord, notePills, "notePills")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (newChord, circleOfFifths, "circleOfFifths")->Unit (benchmark::kMicrosecond);
