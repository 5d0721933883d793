#include "widgets/common/BarGlow.h"

void drawBarGlow (GlowPainter& glow, juce::Graphics& g, juce::Rectangle<int> widgetBounds, juce::Rectangle<float> bar,
                  float corner, juce::Colour colour, float radius)
{
    // in double, so that 0.35 x 10 is the tie 3.5 and rounds up
    glow.setArea (widgetBounds, juce::jmax (0, (int) std::lround (0.35 * (double) juce::jmax (radius, 0.0f))));

    // a bar of no area has nothing to glow, and its blur would still cost the whole radius
    if (bar.isEmpty())
        return;
    juce::Path outline;
    outline.addRoundedRectangle (bar, corner);
    drawGlowFill (glow, g, outline, colour, radius, 1.0f);
}
