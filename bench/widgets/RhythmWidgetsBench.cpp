#include "bench/widgets/WidgetBenchSupport.h"
#include "engine/dsp/Metronome.h"
#include "widgets/beatBar/BeatBarWidget.h"
#include "widgets/metronome/MetronomeStripWidget.h"
#include "widgets/padGrid/PadGridWidget.h"

#include <benchmark/benchmark.h>

// The rhythm widgets' costs per frame with the metronome running: the beat bar repaints every
// heartbeat (its current cell dims, so its glow changes), the metronome strip repaints its bar
// once a beat, the pad grid when the notes change. Paint and tick of each, at the default size
// and full screen.
namespace
{
const juce::Array<int> cMajorSeventh { 60, 64, 67, 71 };
const juce::Array<int> dMinorSeventh { 62, 65, 69, 72 };

struct RhythmBench : widgetbench::WidgetBench
{
    RhythmBench (const char* kind, int width, int height, bool glow) : WidgetBench (kind, width, height, { .glow = glow })
    {
        auto& metronome = harness.services.metronome;
        metronome.setTimeSignature (4, 4);
        metronome.subdivision = 2;
        metronome.setRunning (true);
        metronome.beat = 1;
    }

    /** The beat moves on as the audio thread would move it between two heartbeats. */
    void advance()
    {
        auto& metronome = harness.services.metronome;
        frame = (frame + 1) % 120;
        metronome.beat = frame / 30;
        metronome.fraction = (float) (frame % 30) / 30.0f;
    }

    int frame = 0;
};

/** The pad grid, 8 x 8 with note names from C3. */
struct PadsBench : RhythmBench
{
    PadsBench (int width, int height, bool glow) : RhythmBench ("padGrid", width, height, glow)
    {
        auto& pads = harness.as<PadGridWidget>();
        pads.setGridSize (8, 8);
        pads.setBaseNote (48);
        pads.setLabels (2);
    }
};

/** A frame of a running metronome: the beat moved, the heartbeat's tick, then the paint. */
void paintRunning (benchmark::State& state, const char* kind, int width, int height, bool glow)
{
    RhythmBench bench (kind, width, height, glow);
    juce::Graphics g (bench.image);
    for (auto _ : state)
    {
        bench.advance();
        bench.harness.tick();
        bench.harness.paintInto (g);
    }
}

/** The pad grid while C major 7 sounds. */
void paintPads (benchmark::State& state, int width, int height, bool glow)
{
    PadsBench bench (width, height, glow);
    bench.harness.notes (cMajorSeventh, cMajorSeventh);
    widgetbench::timePaints (state, bench.harness, bench.image);
}

/** A repaint with nothing changed (a hover elsewhere, a window uncovered): the beat stands still. */
void paintStill (benchmark::State& state, const char* kind, int width, int height)
{
    RhythmBench bench (kind, width, height, true);
    bench.advance();
    bench.harness.tick();
    juce::Graphics g (bench.image);
    bench.harness.paintInto (g);
    for (auto _ : state)
        bench.harness.paintInto (g);
}

/** The pad grid as the chord changes between C major 7 and D minor 7 before each paint. */
void paintPadsNewChord (benchmark::State& state, int width, int height)
{
    PadsBench bench (width, height, true);
    bool other = false;
    widgetbench::timePaintsAfter (state, bench.harness, bench.image, [&]
    {
        const auto& chord = (other = ! other) ? dMinorSeventh : cMajorSeventh;
        bench.harness.notes (chord, chord);
    });
}

// A paint after a chord not shown lately: nothing kept for its glow.
void paintPadsUnseenChord (benchmark::State& state, int width, int height)
{
    PadsBench bench (width, height, true);
    const auto chords = benchsupport::chordsNeverSeenLately (48);
    size_t next = 0;
    widgetbench::timePaintsAfter (state, bench.harness, bench.image, [&]
    {
        const auto index = next++;
        juce::Array<int> chord;
        for (const auto note : chords[index % chords.size()])
            chord.add (note + 12 * (int) (index % 5));
        bench.harness.notes (chord, chord);
    });
}

void tickRunning (benchmark::State& state, const char* kind)
{
    RhythmBench bench (kind, 458, 81, true);
    for (auto _ : state)
        bench.harness.tick();
}

void BM_BeatBarPaint458x81Glow (benchmark::State& state) { paintRunning (state, "beatBar", 458, 81, true); }
void BM_BeatBarPaint1920x1080Glow (benchmark::State& state) { paintRunning (state, "beatBar", 1920, 1080, true); }
void BM_BeatBarPaint1920x1080 (benchmark::State& state) { paintRunning (state, "beatBar", 1920, 1080, false); }
void BM_MetronomeStripPaint458x81Glow (benchmark::State& state) { paintRunning (state, "metronome", 458, 81, true); }
void BM_MetronomeStripPaint1920x1080Glow (benchmark::State& state) { paintRunning (state, "metronome", 1920, 1080, true); }
void BM_PadGridPaint367x323Glow (benchmark::State& state) { paintPads (state, 367, 323, true); }
void BM_PadGridPaint1920x1080Glow (benchmark::State& state) { paintPads (state, 1920, 1080, true); }
void BM_PadGridPaint1920x1080 (benchmark::State& state) { paintPads (state, 1920, 1080, false); }

void BM_BeatBarPaintStill458x81 (benchmark::State& state) { paintStill (state, "beatBar", 458, 81); }
void BM_BeatBarPaintStill1920x1080 (benchmark::State& state) { paintStill (state, "beatBar", 1920, 1080); }
void BM_MetronomeStripPaintStill458x81 (benchmark::State& state) { paintStill (state, "metronome", 458, 81); }
void BM_MetronomeStripPaintStill1920x1080 (benchmark::State& state) { paintStill (state, "metronome", 1920, 1080); }
void BM_PadGridPaintNewChord367x323 (benchmark::State& state) { paintPadsNewChord (state, 367, 323); }
void BM_PadGridPaintNewChord1920x1080 (benchmark::State& state) { paintPadsNewChord (state, 1920, 1080); }
void BM_PadGridPaintUnseenChord367x323 (benchmark::State& state) { paintPadsUnseenChord (state, 367, 323); }
void BM_PadGridPaintUnseenChord1920x1080 (benchmark::State& state) { paintPadsUnseenChord (state, 1920, 1080); }

void BM_BeatBarTick (benchmark::State& state) { tickRunning (state, "beatBar"); }
void BM_MetronomeStripTick (benchmark::State& state) { tickRunning (state, "metronome"); }
void BM_PadGridTick (benchmark::State& state) { tickRunning (state, "padGrid"); }
} // namespace

BENCHMARK (BM_BeatBarPaint458x81Glow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_BeatBarPaint1920x1080Glow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_BeatBarPaint1920x1080)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MetronomeStripPaint458x81Glow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MetronomeStripPaint1920x1080Glow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PadGridPaint367x323Glow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PadGridPaint1920x1080Glow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PadGridPaint1920x1080)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_BeatBarPaintStill458x81)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_BeatBarPaintStill1920x1080)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MetronomeStripPaintStill458x81)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MetronomeStripPaintStill1920x1080)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PadGridPaintNewChord367x323)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PadGridPaintNewChord1920x1080)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PadGridPaintUnseenChord367x323)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PadGridPaintUnseenChord1920x1080)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_BeatBarTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MetronomeStripTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PadGridTick)->Unit (benchmark::kMicrosecond);
