#include "canvas/window/CanvasBackdrop.h"
#include "canvas/window/WindowStacking.h"

#include <benchmark/benchmark.h>

// What the windows that follow the editor cost: one full paint of the backdrop behind a
// 1920 x 1080 window (each move or resize of the editor while its canvas is transparent), and the
// stacking check the floating controls make on each of their 33 ms ticks. Needs an X display with
// a window manager, whose atoms JUCE's windows use (Xvfb with twm, as the window tests start).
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

void BM_KeepAboveWhenAlreadyAbove (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::Component window, controls;
    window.setBounds (100, 100, 800, 600);
    window.addToDesktop (0);
    window.setVisible (true);
    controls.setBounds (820, 110, 28, 28);
    controls.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    controls.setVisible (true);
    keepAbove (controls, window);
    for (auto _ : state)
        keepAbove (controls, window);
}
} // namespace

BENCHMARK (BM_CanvasBackdropPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_KeepAboveWhenAlreadyAbove)->Unit (benchmark::kMicrosecond);
