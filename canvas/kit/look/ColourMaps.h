#pragma once
#include <juce_graphics/juce_graphics.h>

// The six colour maps that widgets draw levels, spectra and notes through, and two colour helpers.
// Message thread only: the Accent map reads the theme palette.

enum ColourMapId
{
    accentColourMap, magmaColourMap, viridisColourMap, iceColourMap, monoColourMap, neonColourMap
};

struct ColourStop
{
    float position;
    juce::uint8 red, green, blue;
};

/** Colour at t on a stop list in ascending positions; ends beyond the first and last stops. */
juce::Colour gradientColourAt (const ColourStop* stops, int count, float t);

/** Opaque colour of map id at t (clamped to 0..1); ids other than 1..5 use the Accent map. */
juce::Colour colourMapColour (int id, float t);

/** The plot background at 0, the accent at 0.6, white at 1. */
juce::Colour accentMapColour (float t);

/** "Accent", "Magma", "Viridis", "Ice", "Mono", "Neon" in id order. */
juce::StringArray colourMapNames();

/** Lifts a dim colour towards full brightness without changing its hue: its channels times
    min (1 / brightest channel, maxGain), with alpha clamped to 0..1. */
juce::Colour scaleColourBrightness (juce::Colour colour, float maxGain, float alpha);
