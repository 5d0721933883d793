#include "canvas/window/CanvasBackdrop.h"

#include <benchmark/benchmark.h>

// One full paint of the backdrop behind a 1920 x 1080 window: what a move or resize of the editor
// costs while its canvas is transparent. Needs an X display (run it under xvfb-run).
namespace
{
void BM_CanvasBackdropPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    CanvasBackdrop backdrop;
    backdrop.setColour (0xFF15151A);
    backdrop.setSize (1920, 1080);
    juce::Image image (juce::Image::RGB, 1920, 1080, false, juce::SoftwareImageType());
    juce::Graphics g (image);
    for (auto _ : state)
        backdrop.paintEntireComponent (g, false);
}
} // namespace

BENCHMARK (BM_CanvasBackdropPaint)->Unit (benchmark::kMicrosecond);
