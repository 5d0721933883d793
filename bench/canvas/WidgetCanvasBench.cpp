#include "bench/canvas/CanvasBenchSupport.h"

// One paint of a full-screen canvas with its 20 frames, as each repaint of the editor costs it.
namespace
{
void BM_PaintCanvasAt1920x1080 (benchmark::State& state)
{
    CanvasBench bench;
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    for (auto _ : state)
        bench.canvas.paintEntireComponent (g, false);
}
} // namespace

BENCHMARK (BM_PaintCanvasAt1920x1080)->Unit (benchmark::kMicrosecond);
