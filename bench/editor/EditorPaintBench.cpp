#include "bench/editor/EditorBench.h"

#include <benchmark/benchmark.h>

#include <iostream>

// One whole frame of the editor as the user sees it: 1920 x 1080 on a first start ("Wide Layout"),
// C major held, painted into a software image.
namespace
{
/** The chord as the heartbeat delivers it, then half a second of animation, so that the widgets
    show it settled. The keyboard lights the keys the processor's keyboard state holds. */
void holdCMajor (AudioPluginAudioProcessor& processor, WidgetCanvas& canvas)
{
    for (const auto note : { 60, 64, 67 })
        processor.noteTracker.keyboardState.noteOn (1, note, 0.8f);
    canvas.pushNotes (NoteSnapshot::fromNotes ({ 60, 64, 67 }, { 60, 64, 67 }));
    for (int tick = 0; tick < 30; ++tick)
        canvas.tickWidgets();
}

void BM_PaintTheWholeEditor (benchmark::State& state)
{
    EditorBench f;
    f.editor->setSize (1920, 1080);
    holdCMajor (*f.processor, *f.editor->getCanvas());
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        f.editor->paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (960, 540));
    }
}
} // namespace

BENCHMARK (BM_PaintTheWholeEditor)->Unit (benchmark::kMillisecond);
