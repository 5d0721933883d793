#include "canvas/editing/EditBar.h"
#include "canvas/editing/WidgetPalette.h"
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/look/OndelaLookAndFeel.h"

#include <benchmark/benchmark.h>

// What the edit tools cost the editor: the bar's layout on every editor resize, and one full
// paint of the bar and of the palette (a repaint while the user works in edit mode).
namespace
{
struct Look
{
    Look()
    {
        ensureEmbeddedFontsLoaded();
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }
    ~Look() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    const juce::ScopedJuceInitialiser_GUI juce;
    OndelaLookAndFeel lookAndFeel;
};

void BM_EditBarLayout (benchmark::State& state)
{
    Look look;
    EditBar bar;
    bar.setShownSize (1100, 740);
    int width = 1100;
    for (auto _ : state)
    {
        width = width == 1100 ? 1101 : 1100;
        bar.setBounds (0, 0, width, 44);
    }
}

template <typename ComponentType>
void paintComponent (benchmark::State& state, ComponentType& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    for (auto _ : state)
        component.paintEntireComponent (g, false);
}

void BM_EditBarPaint (benchmark::State& state)
{
    Look look;
    EditBar bar;
    bar.setShownSize (1100, 740);
    bar.setBounds (0, 0, 1100, 44);
    paintComponent (state, bar);
}

void BM_WidgetPalettePaint (benchmark::State& state)
{
    Look look;
    WidgetPalette palette;
    palette.setSize (210, palette.getPreferredHeight());
    paintComponent (state, palette);
}
} // namespace

BENCHMARK (BM_EditBarLayout)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EditBarPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_WidgetPalettePaint)->Unit (benchmark::kMicrosecond);
