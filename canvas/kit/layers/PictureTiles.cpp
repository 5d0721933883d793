/*
 * Sizes a map of tiles to a picture and sorts the tiles by the pixels they hold. reset has to come
 * first, since classify does nothing on an empty map; after that, classify refreshes just the
 * tiles under a changed area.
 */
#include "canvas/kit/layers/PictureTiles.h"

void PictureTiles::reset (int pictureWidth, int pictureHeight, Kind kind)
{
    // Rounded up so that a partial tile at the edge counts: 70 pixels in tiles of 32 give (70 +
    // 31) / 32 = 3 columns.
    columns = (juce::jmax (0, pictureWidth) + width - 1) / width;
    rows = (juce::jmax (0, pictureHeight) + height - 1) / height;
    kinds.assign ((size_t) (columns * rows), kind);
    colours.assign (kinds.size(), 0);
}

void PictureTiles::classify (const juce::Image& picture, juce::Rectangle<int> area)
{
    area = area.getIntersection (picture.getBounds());
    if (area.isEmpty() || kinds.empty())
        return;
    jassert (picture.getFormat() == juce::Image::ARGB);

    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    const auto firstColumn = area.getX() / width, lastColumn = juce::jmin (columns, (area.getRight() + width - 1) / width);
    const auto firstRow = area.getY() / height, lastRow = juce::jmin (rows, (area.getBottom() + height - 1) / height);
    for (int row = firstRow; row < lastRow; ++row)
    {
        for (int column = firstColumn; column < lastColumn; ++column)
        {
            const auto tile = juce::Rectangle<int> (column * width, row * height, width, height).getIntersection (picture.getBounds());
            const auto first = *reinterpret_cast<const juce::uint32*> (pixels.getPixelPointer (tile.getX(), tile.getY()));
            // otherBits stays 0 only while every pixel equals the first.
            juce::uint32 anyBits = 0, allAlpha = 0xff000000u, otherBits = 0;
            for (int y = tile.getY(); y < tile.getBottom(); ++y)
            {
                const auto* line = reinterpret_cast<const juce::uint32*> (pixels.getPixelPointer (tile.getX(), y));
                for (int x = 0; x < tile.getWidth(); ++x)
                {
                    anyBits |= line[x];
                    allAlpha &= line[x];
                    otherBits |= line[x] ^ first;
                }
            }
            allAlpha &= 0xff000000u;
            const auto index = (size_t) (row * columns + column);
            // The order matters: a fully transparent tile is also even, and a solid opaque one
            // must be found even first. One differing pixel makes the latter opaque, or mixed if
            // its alpha is below 255.
            kinds[index] = anyBits == 0 ? Kind::empty : otherBits == 0 ? Kind::even : allAlpha == 0xff000000u ? Kind::opaque : Kind::mixed;
            colours[index] = first;
        }
    }
}
