#pragma once
#include <juce_graphics/juce_graphics.h>

#include <vector>

// What each tile (32 x 32, or smaller for small pictures and thin lines) of a picture holds: nothing, one colour throughout, only opaque pixels,
// or a mix. A blit of the picture then skips the empty tiles, fills or blends one colour over the
// even ones without reading them, and copies the opaque ones, which at full-HD sizes is most of
// its cost: memory, not arithmetic. Kept up to date by whoever draws into the picture. Any thread,
// one picture at a time.
class PictureTiles
{
public:
    /** Tiles that wide and high. */
    explicit PictureTiles (int tileWidth = 32, int tileHeight = 32) : width (tileWidth), height (tileHeight) {}

    int getTileWidth() const noexcept { return width; }
    int getTileHeight() const noexcept { return height; }

    enum class Kind : juce::uint8
    {
        empty,
        even,     // every pixel the tile's colour
        opaque,
        mixed
    };

    /** Tiles for a picture of that size, every one of that kind (mixed until classified; opaque
        for a picture whose maker writes only opaque pixels, which then needs no look). */
    void reset (int pictureWidth, int pictureHeight, Kind kind = Kind::mixed);

    /** Looks again at the pixels of every tile the area touches. */
    void classify (const juce::Image& picture, juce::Rectangle<int> area);

    /** Declares the tile at that tile column and row even with that premultiplied colour, for a
        maker that knows it without a look (and has written nothing there). */
    void setEven (int column, int row, juce::uint32 colour) noexcept
    {
        jassert (juce::isPositiveAndBelow (column, columns) && juce::isPositiveAndBelow (row, rows));
        kinds[(size_t) (row * columns + column)] = Kind::even;
        colours[(size_t) (row * columns + column)] = colour;
    }

    /** The tile at that tile column and row; mixed outside the map. */
    Kind at (int column, int row) const noexcept
    {
        if (! juce::isPositiveAndBelow (column, columns) || ! juce::isPositiveAndBelow (row, rows))
            return Kind::mixed;
        return kinds[(size_t) (row * columns + column)];
    }

    /** The premultiplied colour of an even tile. */
    juce::uint32 colourAt (int column, int row) const noexcept { return colours[(size_t) (row * columns + column)]; }

    int getNumColumns() const noexcept { return columns; }
    int getNumRows() const noexcept { return rows; }

private:
    int width, height;
    int columns = 0, rows = 0;
    std::vector<Kind> kinds;
    std::vector<juce::uint32> colours;
};
