#pragma once
#include <juce_graphics/juce_graphics.h>

// The colour of a signal's spectral balance: low band energy reads red, mid green, high blue, a
// balanced signal a pale, almost white tint. Pure; any thread.

/** Band energies as fractions of their sum (not required to sum to 1), never negative; the result
    is opaque, with its brightest channel at 1 unless all three are 0 (black). */
juce::Colour bandColour (float low, float mid, float high);
