#pragma once
#include <juce_graphics/juce_graphics.h>

// The font of note names in widgets that keep a font family of their own: that family when one is
// set, else the app's note font. Message thread, while painting or laying out.

/** The family at that height and weight, or getNoteFont when the family is empty. */
juce::Font noteFontFor (const juce::String& family, float height, int weight);
