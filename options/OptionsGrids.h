#pragma once
#include <juce_graphics/juce_graphics.h>

#include <vector>

// The two grids of the options pages: square colour swatches and wide preview tiles, each filled
// row by row from the top left of its area. Pure geometry.

/** Swatches are 26 px squares on a 34 px pitch. */
inline constexpr int swatchSize = 26, swatchPitch = 34;

/** n swatches in max(1, (width + 8) / 34) columns. */
std::vector<juce::Rectangle<int>> swatchGrid (int count, juce::Rectangle<int> area);

/** The tiles of that height in the most columns, at most 3, for which each is at least 118 px
    wide, with 10 px between columns and between rows; the integer split of the width puts any
    spare pixels in the later columns. */
std::vector<juce::Rectangle<int>> tileGrid (int count, juce::Rectangle<int> area, int tileHeight);
