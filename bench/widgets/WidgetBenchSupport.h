#pragma once
#include "bench/BenchSupport.h"
#include "tests/widgets/WidgetHarness.h"

#include <benchmark/benchmark.h>

// What the widget benchmarks share: a widget in the harness at a size with an image to paint
// into, and the loops that time its paint. Message thread (the benchmark's).
namespace widgetbench
{
/** One widget of a kind at a size, with the home kept out of the real one and JUCE's GUI up. */
struct WidgetBench
{
    WidgetBench (const char* kind, int width, int height, const widgettest::Look& look = {}) : harness (kind, look)
    {
        harness.setSize (width, height);
        image = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    widgettest::WidgetHarness harness;
    juce::Image image;
};

/** Times the paint of the widget as it stands. */
inline void timePaints (benchmark::State& state, widgettest::WidgetHarness& harness, juce::Image& image)
{
    juce::Graphics g (image);
    for (auto _ : state)
        harness.paintInto (g);
}

/** Times the paint after each change (a new chord, say); the change itself is not timed. */
template <typename Change>
void timePaintsAfter (benchmark::State& state, widgettest::WidgetHarness& harness, juce::Image& image, Change&& change)
{
    juce::Graphics g (image);
    for (auto _ : state)
    {
        state.PauseTiming();
        change();
        state.ResumeTiming();
        harness.paintInto (g);
    }
}
} // namespace widgetbench
