#include "widgets/common/StaticLayer.h"
#include "canvas/kit/layers/LayerBlit.h"
#include "canvas/kit/layers/PixelBlend.h"

#include <span>

void StaticLayer::draw (juce::Graphics& g, juce::Rectangle<float> area, juce::uint64 key, const Painter& paint, std::optional<Plain> plain)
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
        paintPicture (paint);
    }
    LayerBlit::draw (g, picture, pixels.getPosition().toFloat() / scale, scale, &tiles);
}

void StaticLayer::paintPicture (const Painter& paint)
{
    pixels = (madeArea * scale).getSmallestIntegerContainer();
    const auto width = juce::jmax (1, pixels.getWidth()), height = juce::jmax (1, pixels.getHeight());
    if (picture.getWidth() == width && picture.getHeight() == height)
        picture.clear (picture.getBounds());
    else
        picture = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    tiles.reset (width, height);

    // The plain is written only where it reaches into tiles it does not wholly cover; the tiles
    // it covers get its colour afterwards, under whatever the painter drew on them.
    const auto plainTiles = wholePlainTiles();
    const auto bounds = picture.getBounds();
    const auto under = juce::Rectangle<int> (plainTiles.getX() * tiles.getTileWidth(), plainTiles.getY() * tiles.getTileHeight(),
                                             plainTiles.getWidth() * tiles.getTileWidth(), plainTiles.getHeight() * tiles.getTileHeight())
                           .getIntersection (bounds);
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
    // the tiles wholly under the plain are looked at as they get its colour
    for (const auto& around : { bounds.withBottom (under.getY()), bounds.withTop (under.getBottom()),
                                under.withX (0).withRight (under.getX()), under.withX (under.getRight()).withRight (bounds.getRight()) })
        tiles.classify (picture, around);
    fillUnder (plainTiles);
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
                             .getIntersection (picture.getBounds());
    const auto tileWidth = tiles.getTileWidth(), tileHeight = tiles.getTileHeight();
    const auto left = (covered.getX() + tileWidth - 1) / tileWidth, top = (covered.getY() + tileHeight - 1) / tileHeight;
    const auto right = covered.getRight() == picture.getWidth() ? tiles.getNumColumns() : covered.getRight() / tileWidth;
    const auto bottom = covered.getBottom() == picture.getHeight() ? tiles.getNumRows() : covered.getBottom() / tileHeight;
    if (covered.isEmpty() || right <= left || bottom <= top)
        return {};
    return { left, top, right - left, bottom - top };
}

void StaticLayer::fillUnder (juce::Rectangle<int> plainTiles)
{
    if (plainTiles.isEmpty())
        return;
    const auto colour = madePlain->colour.getPixelARGB().getNativeARGB();
    const auto tileWidth = tiles.getTileWidth(), tileHeight = tiles.getTileHeight();
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readWrite);
    for (int row = plainTiles.getY(); row < plainTiles.getBottom(); ++row)
    {
        for (int column = plainTiles.getX(); column < plainTiles.getRight(); ++column)
        {
            const auto tile = juce::Rectangle<int> (column * tileWidth, row * tileHeight, tileWidth, tileHeight).getIntersection (picture.getBounds());
            const auto lineOf = [&] (int y) { return reinterpret_cast<juce::uint32*> (data.getPixelPointer (tile.getX(), y)); };
            juce::uint32 drawn = 0;
            for (int y = tile.getY(); y < tile.getBottom(); ++y)
                for (const auto* line = lineOf (y); const auto pixel : std::span (line, (size_t) tile.getWidth()))
                    drawn |= pixel;
            if (drawn == 0)
            {
                tiles.setEven (column, row, colour);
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
