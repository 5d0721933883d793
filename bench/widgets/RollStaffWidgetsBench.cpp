#include "bench/widgets/WidgetBenchSupport.h"
#include "widgets/common/NoteColours.h"
#include "widgets/musicStaff/MusicStaffWidget.h"
#include "widgets/pianoRoll/PianoRollWidget.h"

#include <benchmark/benchmark.h>

// The piano roll's and the staff's costs per frame at the default size and full screen: the roll
// with 60 notes in its window and glow on, in the accent (one colour) and in rainbow colours
// (twelve glow groups), then without glow, and its tick; the staff with C major seventh on the grand staff in E major
// (four sharps), and its notes arriving.
namespace
{
constexpr double now = 1000.0;

struct RollBench : widgetbench::WidgetBench
{
    RollBench (int width, int height, int colourMode, bool glow = true) : WidgetBench ("pianoRoll", width, height, { .glow = glow })
    {
        auto& roll = harness.as<PianoRollWidget>();
        roll.setColourMode (colourMode);
        roll.clock = [this] { return time; };

        // 60 notes struck 0.05 s apart over the 3 s window, each sounding 0.4 s, the last four held
        for (int step = 0; step <= 300; ++step)
        {
            time = now - 3.0 + step * 0.01;
            juce::Array<int> sounding;
            for (int i = 0; i < 60; ++i)
            {
                const auto onset = i * 5;
                if (step >= onset && (step < onset + 40 || i >= 56))
                    sounding.add (36 + (i * 7) % 61);
            }
            roll.onNotes (NoteSnapshot::fromNotes (sounding, sounding));
        }
        time = now;
    }

    double time = now;
};

void paintRoll (benchmark::State& state, int width, int height, int colourMode, bool glow = true)
{
    RollBench bench (width, height, colourMode, glow);
    widgetbench::timePaints (state, bench.harness, bench.image);
    state.counters["bars"] = (double) bench.harness.as<PianoRollWidget>().getHistory().size();
}

void BM_RollPaint1100x242Accent (benchmark::State& state) { paintRoll (state, 1100, 242, accentNoteColours); }
void BM_RollPaint1100x242Rainbow (benchmark::State& state) { paintRoll (state, 1100, 242, rainbowNoteColours); }
void BM_RollPaint1920x1080Accent (benchmark::State& state) { paintRoll (state, 1920, 1080, accentNoteColours); }
void BM_RollPaint1920x1080Rainbow (benchmark::State& state) { paintRoll (state, 1920, 1080, rainbowNoteColours); }
// what the glow costs: the same bars without it
void BM_RollPaint1100x242NoGlow (benchmark::State& state) { paintRoll (state, 1100, 242, rainbowNoteColours, false); }
void BM_RollPaint1920x1080NoGlow (benchmark::State& state) { paintRoll (state, 1920, 1080, rainbowNoteColours, false); }

// A frame of a playing roll: a sixtieth of a second later, the heartbeat's tick, then the paint.
void scrollRoll (benchmark::State& state, int width, int height)
{
    RollBench bench (width, height, accentNoteColours);
    juce::Graphics g (bench.image);
    bench.harness.paintInto (g);
    for (auto _ : state)
    {
        bench.time += 1.0 / 60.0;
        bench.harness.tick();
        bench.harness.paintInto (g);
    }
}

void BM_RollScroll1100x242 (benchmark::State& state) { scrollRoll (state, 1100, 242); }
void BM_RollScroll1920x1080 (benchmark::State& state) { scrollRoll (state, 1920, 1080); }

// The heartbeat's tick with 60 notes: the prune and the repaint request (nothing leaves).
void BM_RollTick (benchmark::State& state)
{
    RollBench bench (1100, 242, rainbowNoteColours);
    for (auto _ : state)
        bench.harness.tick();
}

struct StaffBench : widgetbench::WidgetBench
{
    StaffBench (int width, int height) : WidgetBench ("musicStaff", width, height, { .keyIndex = 4 })
    {
        harness.notes ({ 60, 64, 67, 71 }, { 60, 64, 67, 71 });
    }
};

void paintStaff (benchmark::State& state, int width, int height)
{
    StaffBench bench (width, height);
    widgetbench::timePaints (state, bench.harness, bench.image);
}

// The staff as the chord changes between C major 7 and D minor 7 before each paint.
void paintStaffNewChord (benchmark::State& state, int width, int height)
{
    StaffBench bench (width, height);
    bool other = false;
    widgetbench::timePaintsAfter (state, bench.harness, bench.image, [&]
    {
        if ((other = ! other))
            bench.harness.notes ({ 62, 65, 69, 72 }, { 62, 65, 69, 72 });
        else
            bench.harness.notes ({ 60, 64, 67, 71 }, { 60, 64, 67, 71 });
    });
}

void BM_StaffPaintNewChord550x323 (benchmark::State& state) { paintStaffNewChord (state, 550, 323); }
void BM_StaffPaintNewChord1920x1080 (benchmark::State& state) { paintStaffNewChord (state, 1920, 1080); }
void BM_StaffPaint550x323 (benchmark::State& state) { paintStaff (state, 550, 323); }
void BM_StaffPaint1920x1080 (benchmark::State& state) { paintStaff (state, 1920, 1080); }

// The staff has no per-frame work; its cost per frame is the tick and a snapshot that changed.
void BM_StaffTickAndNotes (benchmark::State& state)
{
    StaffBench bench (550, 323);
    const auto chord = NoteSnapshot::fromNotes ({ 60, 64, 67, 71 }, {});
    const auto other = NoteSnapshot::fromNotes ({ 62, 65, 69, 72 }, {});
    bool flip = false;
    for (auto _ : state)
    {
        bench.harness.tick();
        bench.harness.widget().onNotes ((flip = ! flip) ? other : chord);
    }
}
} // namespace

BENCHMARK (BM_RollPaint1100x242Accent)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RollPaint1100x242Rainbow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RollPaint1920x1080Accent)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RollPaint1920x1080Rainbow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RollPaint1100x242NoGlow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RollPaint1920x1080NoGlow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RollScroll1100x242)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RollScroll1920x1080)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RollTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_StaffPaint550x323)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_StaffPaint1920x1080)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_StaffPaintNewChord550x323)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_StaffPaintNewChord1920x1080)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_StaffTickAndNotes)->Unit (benchmark::kMicrosecond);
