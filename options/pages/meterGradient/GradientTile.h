#pragma once
#include <juce_graphics/juce_graphics.h>

// The painting of one Meter gradient tile: a preview of twelve bars in a colour map, or the
// "Per widget" tile's plain line, over a strip with a dot and the tile's name. Message thread only.

/** Tile 0 is "Per widget", tile k + 1 the colour map of id k. */
void paintGradientTile (juce::Graphics& g, juce::Rectangle<int> bounds, int tile, bool selected);

/** "Per widget", or the colour map's name. */
juce::String gradientTileName (int tile);

/** The colour that stands for the tile: its dot and its selection ring. */
juce::Colour gradientTileColour (int tile);

/** Bar j's rectangle in a tile of those bounds, and its colour map position. */
juce::Rectangle<float> gradientTileBar (juce::Rectangle<int> bounds, int bar);
float gradientTileBarPosition (int bar);

inline constexpr int gradientTileBars = 12;
