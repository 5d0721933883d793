#pragma once
#include <juce_graphics/juce_graphics.h>

// The painting of one naming tile of the Text and notes page: a sample of the scheme's note names
// over the scheme's name. Message thread only.

inline constexpr int namingSchemeCount = 3;

/** Tile i shows naming scheme i: 0 English, 1 French solfège, 2 English solfège. */
void paintNamingTile (juce::Graphics& g, juce::Rectangle<int> bounds, int scheme, bool selected);

/** The scheme's sample line and name line. */
juce::String namingSample (int scheme);
juce::String namingName (int scheme);
