#pragma once
#include <juce_graphics/juce_graphics.h>

// The flat box with a hairline frame that the theory widgets draw their badges, cells and pills
// as: corner size 1, the frame's 1 px line inset by half a pixel so it lies on whole pixels.
// Message thread, while painting.

/** Fills the box, then draws its frame inside it. */
void paintFramedBox (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour fill, juce::Colour frame);
