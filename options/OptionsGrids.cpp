/*
 * Computes cell rectangles from a count and an area. Swatches keep a fixed size, while tiles
 * stretch to fill the width. Neither looks at the area's height, so rows may run past its bottom.
 */
#include "options/OptionsGrids.h"

namespace
{
constexpr int tileGap = 10, minimumTileWidth = 118, maximumTileColumns = 3;

int tileColumns (int width)
{
    // Tries the most columns first: three need a width of 374, two need 246.
    for (int columns = maximumTileColumns; columns > 1; --columns)
        if ((width - (columns - 1) * tileGap) / columns >= minimumTileWidth)
            return columns;
    return 1;
}
} // namespace

std::vector<juce::Rectangle<int>> swatchGrid (int count, juce::Rectangle<int> area)
{
    // The last column needs no gap after it, hence the + 8: 60 px holds two swatches (68 / 34).
    const auto columns = juce::jmax (1, (area.getWidth() + 8) / swatchPitch);
    std::vector<juce::Rectangle<int>> cells;
    for (int i = 0; i < count; ++i)
        cells.emplace_back (area.getX() + (i % columns) * swatchPitch, area.getY() + (i / columns) * swatchPitch, swatchSize, swatchSize);
    return cells;
}

std::vector<juce::Rectangle<int>> tileGrid (int count, juce::Rectangle<int> area, int tileHeight)
{
    const auto columns = tileColumns (area.getWidth());
    const auto spread = area.getWidth() - (columns - 1) * tileGap;

    std::vector<juce::Rectangle<int>> tiles;
    for (int i = 0; i < count; ++i)
    {
        const auto column = i % columns, row = i / columns;
        // Rounding the edges, not the widths, makes tiles fill the row exactly: a spread of 380
        // splits into 126, 127 and 127.
        const auto left = spread * column / columns, right = spread * (column + 1) / columns;
        tiles.emplace_back (area.getX() + column * tileGap + left, area.getY() + row * (tileHeight + tileGap), right - left, tileHeight);
    }
    return tiles;
}
