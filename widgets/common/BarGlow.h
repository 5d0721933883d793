#pragma once
#include "canvas/kit/glow/GlowPainter.h"

// The glow under a meter bar (the VU meter's bars, the loudness bar, the stereometer's correlation
// bar): rendered over the whole widget, its edges fading over 0.35 of the glow radius. Message
// thread, while painting.

/** Sets the painter's area to the widget's bounds with a fade of round (0.35 x radius); then, when
    glow is in effect, the bar has an area and the radius is positive, draws the glow of the bar as
    a rounded rectangle with that corner, in the colour at that radius and strength 1. */
void drawBarGlow (GlowPainter& glow, juce::Graphics& g, juce::Rectangle<int> widgetBounds, juce::Rectangle<float> bar,
                  float corner, juce::Colour colour, float radius);
