#include "widgets/common/StaticLayer.h"
#include "canvas/kit/layers/LayerBlit.h"
#include "canvas/kit/layers/PixelBlend.h"

#include <algorithm>
#include <array>
#include <span>

namespace
{
/** The OR of every pixel of the tile xor'd with the pattern: 0 where each pixel is the pattern.
    Kept in lanes across the rows, a tile's short rows cost no reduction each. */
juce::uint32 differenceFrom (const juce::Image::BitmapData& data, juce::Rectangle<int> tile, juce::uint32 pattern)
{
    constexpr int lanes = 8;
    std::array<juce::uint32, lanes> lane {};
    juce::uint32 rest = 0;
    const auto whole = tile.getWidth() / lanes * lanes;
    for (int y = tile.getY(); y < tile.getBottom(); ++y)
    {
        const auto* line = reinterpret_cast<const juce::uint32*> (data.getPixelPointer (tile.getX(), y));
        for (int x = 0; x < whole; x += lanes)
            for (int i = 0; i < lanes; ++i)
                lane[(size_t) i] |= line[x + i] ^ pattern;
        for (int x = whole; x < tile.getWidth(); ++x)
            rest |= line[x] ^ pattern;
    }
    for (const auto bits : lane)
        rest |= bits;
    return rest;
}
} // namespace

void StaticLayer::draw (juce::Graphics& g, juce::Rectangle<float> area, juce::uint64 key, const Painter& paint, std::optional<Plain> plain,
                        const Reach& reach)
{
    const auto newScale = juce::jmax (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (area.isEmpty() || ! LayerBlit::landsOnWholePixels (g, {}, newScale))
    {
        if (plain)
        {
            g.setColour (plain->colour);
            g.fillRect (plain->area);
        }
        paint (g, false);
        return;
    }

    auto stamp = LookStamp::current();
    if (area != madeArea || ! juce::approximatelyEqual (newScale, scale) || stamp != look || key != madeFor || plain != madePlain
        || ! picture.isValid())
    {
        madeArea = area;
        scale = newScale;
        look = std::move (stamp);
        madeFor = key;
        madePlain = plain;
        ++repaints;
        paintPicture (paint, reach);
    }
    const auto topLeft = pixels.getPosition().toFloat() / scale;
    if (! blitsByTiles (g, topLeft))
        writeEvenTiles();   // the blit reads every pixel there
    LayerBlit::draw (g, picture, topLeft, scale, &tiles);
}

bool StaticLayer::blitsByTiles (juce::Graphics& g, juce::Point<float> topLeft) const
{
    const auto found = LayerBlit::landing (g, picture.getBounds(), topLeft, scale);
    return found.has_value()
           && (found->clip == nullptr || found->area.isEmpty()
               || juce::Image::BitmapData (found->device, juce::Image::BitmapData::readOnly).pixelStride == 4);
}

void StaticLayer::writeEvenTiles()
{
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::writeOnly);
    for (int row = 0; row < tiles.getNumRows(); ++row)
    {
        for (int column = 0; column < tiles.getNumColumns(); ++column)
        {
            const auto index = (size_t) (row * tiles.getNumColumns() + column);
            if (written[index])
                continue;
            const auto tile = tileArea (column, row);
            for (int y = tile.getY(); y < tile.getBottom(); ++y)
                std::fill_n (reinterpret_cast<juce::uint32*> (data.getPixelPointer (tile.getX(), y)), tile.getWidth(), tiles.colourAt (column, row));
            written[index] = true;
        }
    }
}

juce::Rectangle<int> StaticLayer::pictureBounds() const noexcept
{
    return { juce::jmax (1, pixels.getWidth()), juce::jmax (1, pixels.getHeight()) };
}

juce::Rectangle<int> StaticLayer::tileArea (int column, int row) const
{
    return juce::Rectangle<int> (column * tiles.getTileWidth(), row * tiles.getTileHeight(), tiles.getTileWidth(), tiles.getTileHeight())
        .getIntersection (picture.getBounds());
}

void StaticLayer::paintPicture (const Painter& paint, const Reach& reach)
{
    pixels = (madeArea * scale).getSmallestIntegerContainer();
    const auto width = pictureBounds().getWidth(), height = pictureBounds().getHeight();
    tiles.reset (width, height);

    // The plain is written only where it reaches into tiles it does not wholly cover; the tiles
    // it covers get its colour, under the painting, where the painting may draw on them. With a
    // reach those are few and get it first, the painting drawing over it as over the plain
    // itself; without one, they get it afterwards, under whatever the painting drew on them.
    const auto plainTiles = wholePlainTiles();
    written = openTiles (plainTiles, reach);
    const auto plainFirst = reach && ! plainTiles.isEmpty();

    // Only the tiles the painting may draw on are written before it: the others, the plain's,
    // are never touched (of a fresh full-HD picture, most pages are then never faulted in). A
    // fresh picture painted all over comes clear from the allocator, whose fresh pages already are.
    const auto fresh = picture.getWidth() != width || picture.getHeight() != height;
    if (fresh)
        picture = juce::Image (juce::Image::ARGB, width, height, ! plainFirst, juce::SoftwareImageType());
    const auto bounds = picture.getBounds();
    const auto under = juce::Rectangle<int> (plainTiles.getX() * tiles.getTileWidth(), plainTiles.getY() * tiles.getTileHeight(),
                                             plainTiles.getWidth() * tiles.getTileWidth(), plainTiles.getHeight() * tiles.getTileHeight())
                           .getIntersection (bounds);
    const auto runs = openRuns (written);
    if (! fresh || plainFirst)
        prepareOpenTiles (runs, plainFirst ? under : juce::Rectangle<int>());
    {
        juce::Graphics pictureGraphics (picture);
        const auto toPicture = juce::AffineTransform::scale (scale).translated (pixels.getPosition().toFloat() * -1.0f);
        if (madePlain)
        {
            const juce::Graphics::ScopedSaveState state (pictureGraphics);
            pictureGraphics.excludeClipRegion (under);
            pictureGraphics.addTransform (toPicture);
            pictureGraphics.setColour (madePlain->colour);
            pictureGraphics.fillRect (madePlain->area);
        }
        pictureGraphics.addTransform (toPicture);
        paint (pictureGraphics, true);
    }
    if (plainFirst)
    {
        for (const auto& run : runs)
            tiles.classify (picture, run);
    }
    else
    {
        // the tiles wholly under the plain are looked at as they get its colour
        for (const auto& around : { bounds.withBottom (under.getY()), bounds.withTop (under.getBottom()),
                                    under.withX (0).withRight (under.getX()), under.withX (under.getRight()).withRight (bounds.getRight()) })
            tiles.classify (picture, around);
    }
    fillUnder (plainTiles, plainFirst);
}

void StaticLayer::prepareOpenTiles (const std::vector<juce::Rectangle<int>>& runs, juce::Rectangle<int> plainFirst)
{
    const auto colour = madePlain ? madePlain->colour.getPixelARGB().getNativeARGB() : 0u;
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::writeOnly);
    for (const auto& run : runs)
    {
        // a run lies in one row of tiles, all of it beside the plain's tiles or across them
        const auto across = run.getIntersection (plainFirst);
        const auto plain = across.isEmpty() ? juce::Range<int>::emptyRange (run.getRight()) : across.getHorizontalRange();
        for (int y = run.getY(); y < run.getBottom(); ++y)
        {
            auto* line = reinterpret_cast<juce::uint32*> (data.getPixelPointer (0, y));
            std::fill (line + run.getX(), line + plain.getStart(), 0u);
            std::fill (line + plain.getStart(), line + plain.getEnd(), colour);
            std::fill (line + plain.getEnd(), line + run.getRight(), 0u);
        }
    }
}

juce::Rectangle<int> StaticLayer::wholePlainTiles() const
{
    if (! madePlain)
        return {};
    // the picture pixels the plain covers wholly, and of them the tiles (a picture's last column
    // or row of tiles may be narrower than the rest)
    const auto area = madePlain->area * scale - pixels.getPosition().toFloat();
    const auto covered = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (area.getX()), (int) std::ceil (area.getY()),
                                                                   (int) std::floor (area.getRight()), (int) std::floor (area.getBottom()))
                             .getIntersection (pictureBounds());
    const auto tileWidth = tiles.getTileWidth(), tileHeight = tiles.getTileHeight();
    const auto left = (covered.getX() + tileWidth - 1) / tileWidth, top = (covered.getY() + tileHeight - 1) / tileHeight;
    const auto right = covered.getRight() == pictureBounds().getWidth() ? tiles.getNumColumns() : covered.getRight() / tileWidth;
    const auto bottom = covered.getBottom() == pictureBounds().getHeight() ? tiles.getNumRows() : covered.getBottom() / tileHeight;
    if (covered.isEmpty() || right <= left || bottom <= top)
        return {};
    return { left, top, right - left, bottom - top };
}

std::vector<juce::uint8> StaticLayer::openTiles (juce::Rectangle<int> plainTiles, const Reach& reach) const
{
    const auto columns = tiles.getNumColumns();
    std::vector<juce::uint8> open ((size_t) (columns * tiles.getNumRows()), true);
    if (plainTiles.isEmpty() || ! reach)
        return open;
    for (int row = plainTiles.getY(); row < plainTiles.getBottom(); ++row)
        for (int column = plainTiles.getX(); column < plainTiles.getRight(); ++column)
            open[(size_t) (row * columns + column)] = false;

    const auto tileWidth = tiles.getTileWidth(), tileHeight = tiles.getTileHeight();
    for (const auto& area : reach())
    {
        // every picture pixel the painting can touch there
        const auto touched = (area * scale - pixels.getPosition().toFloat()).getSmallestIntegerContainer().getIntersection (pictureBounds());
        if (touched.isEmpty())
            continue;
        for (int row = touched.getY() / tileHeight; row <= (touched.getBottom() - 1) / tileHeight; ++row)
            for (int column = touched.getX() / tileWidth; column <= (touched.getRight() - 1) / tileWidth; ++column)
                open[(size_t) (row * columns + column)] = true;
    }
    return open;
}

std::vector<juce::Rectangle<int>> StaticLayer::openRuns (const std::vector<juce::uint8>& open) const
{
    std::vector<juce::Rectangle<int>> runs;
    const auto columns = tiles.getNumColumns(), tileWidth = tiles.getTileWidth(), tileHeight = tiles.getTileHeight();
    for (int row = 0; row < tiles.getNumRows(); ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            if (! open[(size_t) (row * columns + column)])
                continue;
            const auto first = column;
            while (column + 1 < columns && open[(size_t) (row * columns + column + 1)])
                ++column;
            runs.push_back (juce::Rectangle<int> (first * tileWidth, row * tileHeight, (column + 1 - first) * tileWidth, tileHeight)
                                .getIntersection (pictureBounds()));
        }
    }
    return runs;
}

void StaticLayer::fillUnder (juce::Rectangle<int> plainTiles, bool plainFirst)
{
    if (plainTiles.isEmpty())
        return;
    const auto colour = madePlain->colour.getPixelARGB().getNativeARGB();
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readWrite);
    for (int row = plainTiles.getY(); row < plainTiles.getBottom(); ++row)
    {
        for (int column = plainTiles.getX(); column < plainTiles.getRight(); ++column)
        {
            const auto index = (size_t) (row * tiles.getNumColumns() + column);
            if (! written[index])
            {
                tiles.setEven (column, row, colour);   // out of the painting's reach
                continue;
            }
            if (plainFirst)
                continue;   // already looked at
            const auto tile = tileArea (column, row);
            const auto lineOf = [&] (int y) { return reinterpret_cast<juce::uint32*> (data.getPixelPointer (tile.getX(), y)); };
            const auto first = *lineOf (tile.getY());
            if (differenceFrom (data, tile, first) == 0)
            {
                // left alone, or drawn on in one colour throughout (inside a large fill): one
                // colour over the plain, known without writing it
                tiles.setEven (column, row, first == 0 ? colour : PixelBlend::over (first, colour, 0));
                written[index] = false;
                continue;
            }
            // drawn on: the plain goes under the drawing, as if it had been filled first
            for (int y = tile.getY(); y < tile.getBottom(); ++y)
                for (auto& pixel : std::span (lineOf (y), (size_t) tile.getWidth()))
                    pixel = PixelBlend::over (pixel, colour, 0);
            tiles.classify (picture, tile);
        }
    }
}
