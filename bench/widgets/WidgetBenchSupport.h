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
/** Times the first paint of a fresh widget, which makeWidget makes and brings to the state to
    paint (its size, settings and ticks): what it makes lazily at the size in use on top of a later
    paint. Nothing but the paint is timed. */
template <typename MakeWidget>
void timeFirstPaints (benchmark::State& state, int width, int height, MakeWidget&& makeWidget)
{
    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<widgettest::WidgetHarness> harness = makeWidget();
        juce::Graphics g (image);
        state.ResumeTiming();
        harness->paintInto (g);
        state.PauseTiming();
        harness.reset();
        state.ResumeTiming();
    }
}
} // namespace widgetbench
