#include "canvas/kit/look/Theme.h"
#include "widgets/common/StaticLayer.h"
#include "widgets/common/WidgetBackdrop.h"

#include <benchmark/benchmark.h>

// A static layer's first paint at full HD: a backdrop, a few rings and lines, painted into a
// fresh picture and blended over the target; with the backdrop's middle written into the
// picture, and declared plain.
namespace
{
void paintGuides (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (theme().outline.withAlpha ((juce::uint8) 128));
    for (const auto scale : { 1.0f, 0.66f, 0.33f })
        g.drawEllipse (area.withSizeKeepingCentre (area.getHeight() * scale, area.getHeight() * scale), 1.0f);
    g.drawLine (area.getCentreX(), area.getY(), area.getCentreX(), area.getBottom());
    g.drawLine (area.getX(), area.getCentreY(), area.getRight(), area.getCentreY());
}

void firstPaint (benchmark::State& state, bool declared, int width, int height)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::Rectangle<float> area { 0.0f, 0.0f, (float) width, (float) height };
    juce::Image target (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (target);
    for (auto _ : state)
    {
        StaticLayer layer;
        if (declared)
            layer.draw (g, area, 0, [&] (juce::Graphics& lg, bool) { fillWidgetBackdropEnds (lg, area); paintGuides (lg, area); }, widgetBackdropPlain (area));
        else
            layer.draw (g, area, 0, [&] (juce::Graphics& lg, bool onClear) { fillWidgetBackdrop (lg, area, onClear); paintGuides (lg, area); });
    }
}
} // namespace

BENCHMARK_CAPTURE (firstPaint, written/1920x1080, false, 1920, 1080)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (firstPaint, declaredPlain/1920x1080, true, 1920, 1080)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (firstPaint, written/367x323, false, 367, 323)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (firstPaint, declaredPlain/367x323, true, 367, 323)->Unit (benchmark::kMillisecond);
