#pragma once
#include <juce_graphics/juce_graphics.h>

// The eighteen small vector icons of IconTextButton, drawn into a square box in one colour.
// Message thread only.
namespace ButtonIcons
{
constexpr int count = 18;

/** Draws icon 1..18 filling the square box; 0 and unknown ids draw nothing. */
void draw (juce::Graphics& g, int icon, juce::Rectangle<float> box, juce::Colour colour);
} // namespace ButtonIcons
