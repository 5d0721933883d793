#include "bench/BenchSupport.h"
#include "tests/widgets/WidgetHarness.h"
#include "widgets/common/NoteColours.h"
#include "widgets/keyboard/KeyboardWidget.h"

#include <benchmark/benchmark.h>

// The keyboard widget's costs per frame: a paint at the default size and full screen, with and
// without glow, for ten lit keys in ten rainbow colours (ten glow groups), and after keys not lit
// lately; its 16 ms refresh when nothing changed and when a note did.
namespace
{
// ten pitch classes, so ten colours, white and black keys
const juce::Array<int> tenNotes { 48, 50, 52, 54, 56, 58, 61, 63, 65, 67 };
const juce::Array<int> tenOtherNotes { 49, 51, 53, 55, 57, 60, 62, 64, 66, 68 };

struct KeyboardBench
{
    KeyboardBench (int width, int height, bool glow) : harness ("keyboard", { .glow = glow })
    {
        harness.setSize (width, height);
        widget().setKeyColourMode (rainbowNoteColours);
        play (tenNotes);
        image = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    KeyboardWidget& widget() { return harness.as<KeyboardWidget>(); }

    void play (const juce::Array<int>& notes)
    {
        auto& state = harness.services.keyboardState;
        state.allNotesOff (0);
        for (const auto note : notes)
            state.noteOn (1, note, 0.8f);
        harness.notes (notes, notes);
        widget().getKeyboard().refreshLitKeys();
    }

    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    widgettest::WidgetHarness harness;
    juce::Image image;
};

// A repaint of the same lit keys (after a hover or a setting): the glows keep their images.
void paintSameKeys (benchmark::State& state, int width, int height, bool glow)
{
    KeyboardBench bench (width, height, glow);
    juce::Graphics g (bench.image);
    for (auto _ : state)
        bench.harness.paintInto (g);
}

// A repaint after the notes changed, as every chord change brings: new glow shapes.
void paintNewKeys (benchmark::State& state, int width, int height, bool glow)
{
    KeyboardBench bench (width, height, glow);
    juce::Graphics g (bench.image);
    bool other = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.play ((other = ! other) ? tenOtherNotes : tenNotes);
        state.ResumeTiming();
        bench.harness.paintInto (g);
    }
}

// A repaint after keys not lit lately, spread over the octaves: nothing kept for their glow.
void paintUnseenKeys (benchmark::State& state, int width, int height)
{
    KeyboardBench bench (width, height, true);
    juce::Graphics g (bench.image);
    const auto chords = benchsupport::chordsNeverSeenLately (36);
    size_t next = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto index = next++;
        const auto& chord = chords[index % chords.size()];
        juce::Array<int> notes;
        for (const auto note : chord)
            notes.add (note + 12 * (int) (index % 4));
        bench.play (notes);
        state.ResumeTiming();
        bench.harness.paintInto (g);
    }
}

void BM_PaintSameKeys1100x81 (benchmark::State& state) { paintSameKeys (state, 1100, 81, false); }
void BM_PaintSameKeys1100x81Glow (benchmark::State& state) { paintSameKeys (state, 1100, 81, true); }
void BM_PaintNewKeys1100x81Glow (benchmark::State& state) { paintNewKeys (state, 1100, 81, true); }
void BM_PaintSameKeys1920x1080 (benchmark::State& state) { paintSameKeys (state, 1920, 1080, false); }
void BM_PaintSameKeys1920x1080Glow (benchmark::State& state) { paintSameKeys (state, 1920, 1080, true); }
void BM_PaintNewKeys1920x1080Glow (benchmark::State& state) { paintNewKeys (state, 1920, 1080, true); }
void BM_PaintUnseenKeys1100x81Glow (benchmark::State& state) { paintUnseenKeys (state, 1100, 81); }
void BM_PaintUnseenKeys1920x1080Glow (benchmark::State& state) { paintUnseenKeys (state, 1920, 1080); }

// The heartbeat's tick and the keyboard's own 16 ms refresh, nothing changed.
void BM_TickAndRefresh (benchmark::State& state)
{
    KeyboardBench bench (1100, 81, true);
    auto& keys = bench.widget().getKeyboard();
    for (auto _ : state)
    {
        bench.harness.tick();
        keys.refreshLitKeys();
    }
}

// The refresh that finds a note changed (it compares and asks for one repaint).
void BM_RefreshAfterANote (benchmark::State& state)
{
    KeyboardBench bench (1100, 81, true);
    auto& keys = bench.widget().getKeyboard();
    auto& keyboardState = bench.harness.services.keyboardState;
    bool on = false;
    for (auto _ : state)
    {
        if ((on = ! on))
            keyboardState.noteOn (1, 72, 0.8f);
        else
            keyboardState.noteOff (1, 72, 0.0f);
        keys.refreshLitKeys();
    }
}
} // namespace

BENCHMARK (BM_PaintSameKeys1100x81)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintSameKeys1100x81Glow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintNewKeys1100x81Glow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintSameKeys1920x1080)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintSameKeys1920x1080Glow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintNewKeys1920x1080Glow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintUnseenKeys1100x81Glow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintUnseenKeys1920x1080Glow)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_TickAndRefresh)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RefreshAfterANote)->Unit (benchmark::kMicrosecond);
