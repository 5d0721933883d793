/*
 * Casts a blurred shadow from a path by blending one mask per layer into a single premultiplied
 * image and drawing that. Both render overloads lead through renderShape to getPicture, which
 * calls setShape, creates missing masks, works out what the clip can show and has compose blend
 * it. Two levels of cache are shared by these methods: a mask per layer and the composite. Setters
 * discard just the level their value affects, and the next getPicture rebuilds it.
 */
#include "canvas/kit/glow/DropShadow.h"
#include "canvas/kit/layers/LayerBlit.h"
#include "canvas/kit/layers/PixelGrid.h"

DropShadow::DropShadow (std::initializer_list<ShadowLayer> newLayers)
{
    for (const auto& layer : newLayers)
        addLayer (layer);
}

void DropShadow::addLayer (const ShadowLayer& layer)
{
    layers.push_back ({ layer, {} });
    dropComposite();
}

bool DropShadow::hasCachedMask (int index) const
{
    // The index is not range-checked. A mask object can exist before compose has had it rendered:
    // getPicture creates it first, and returns early when the clip misses the shadow.
    const auto& mask = layers[(size_t) index].mask;
    return mask.has_value() && mask->hasPixels();
}

void DropShadow::setColour (int index, juce::Colour colour)
{
    auto& layer = layers[(size_t) index];
    if (layer.settings.colour != colour)
    {
        layer.settings.colour = colour;
        // The mask survives, since the colour comes in when compose blends; a new radius or spread
        // has to reset the mask as well.
        dropComposite();
    }
}

void DropShadow::setRadius (int index, int radius)
{
    auto& layer = layers[(size_t) index];
    if (layer.settings.radius != radius)
    {
        layer.settings.radius = radius;
        layer.mask.reset();
        dropComposite();
    }
}

void DropShadow::setOffset (int index, juce::Point<int> offset)
{
    auto& layer = layers[(size_t) index];
    if (layer.settings.offset != offset)
    {
        layer.settings.offset = offset;
        dropComposite();
    }
}

void DropShadow::setSpread (int index, int spread)
{
    auto& layer = layers[(size_t) index];
    if (layer.settings.spread != spread)
    {
        layer.settings.spread = spread;
        layer.mask.reset();
        dropComposite();
    }
}

juce::Rectangle<float> DropShadow::render (juce::Graphics& g, const juce::Path& path)
{
    return renderShape (g, path, std::nullopt);
}

juce::Rectangle<float> DropShadow::render (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& stroke)
{
    return renderShape (g, path, stroke);
}

juce::Point<int> DropShadow::offsetInPixels (const Layer& layer) const
{
    // Uses the scale kept by setShape, so that has to run first. An offset of 3 at scale 1.25 is
    // 3.75 and becomes 4 pixels.
    return (layer.settings.offset.toFloat() * shapeScale).roundToInt();
}

juce::Rectangle<float> DropShadow::renderShape (juce::Graphics& g, const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto picture = getPicture (path, stroke, scale, g.getClipBounds());
    if (! picture.image.isValid())
        return {};

    LayerBlit::draw (g, picture.image, picture.area.getPosition(), scale);
    return picture.area;
}

void DropShadow::setShape (const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke, float scale, juce::Point<int> origin)
{
    auto moved = path;
    // Taking out the whole-pixel origin leaves the sub-pixel remainder, so a shape moved by whole
    // pixels compares equal. At scale 2 a left edge at 10.25 gives origin 20 and moves to 0.25; at
    // 15.25 it gives origin 30 and 0.25 again.
    moved.applyTransform (juce::AffineTransform::translation (-(float) origin.x / scale, -(float) origin.y / scale));
    if (moved == shape && stroke == shapeStroke && scale == shapeScale)
        return;

    shape = std::move (moved);
    shapeStroke = stroke;
    shapeScale = scale;
    outline = shape;
    if (shapeStroke.has_value())
        shapeStroke->createStrokedPath (outline, shape);
    for (auto& layer : layers)
        layer.mask.reset();
    dropComposite();
}

DropShadow::Picture DropShadow::getPicture (const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke, float scale,
                                            juce::Rectangle<int> clip, bool mayReduce)
{
    if (path.isEmpty() || layers.empty())
        return {};

    // Masks and image are made in physical pixels from the shape's whole-pixel origin.
    const auto origin = (path.getBounds().getTopLeft() * scale).toInt();
    // Comes before the loop, which reads outline and shapeScale and must find the masks of an
    // older shape already gone.
    setShape (path, stroke, scale, origin);

    // What the clip shows, in those pixels (a pixel more for rounding).
    const auto visible = (clip.toFloat() * scale).getSmallestIntegerContainer().expanded (1) - origin;
    juce::Rectangle<int> wanted;
    int unit = 0;
    for (auto& layer : layers)
    {
        if (layer.settings.colour.isTransparent())
            continue;
        if (! layer.mask.has_value())
            layer.mask.emplace (outline, shapeScale, (float) layer.settings.radius * shapeScale, (float) layer.settings.spread);
        const auto offset = offsetInPixels (layer);
        wanted = wanted.getUnion ((layer.mask->getReach() + offset).getIntersection (visible));
        const auto reduction = layer.mask->getReduction();
        unit = unit == 0 ? reduction : juce::jmin (unit, reduction);
        // A layer shifted by a fraction of its own block does not fit the coarse grid, so the unit
        // falls to 1 and jmin keeps it there. Reductions 4 and 2 with offsets 8 and 6 give unit 2;
        // an offset of 6 on the first gives 1.
        if (offset.x % reduction != 0 || offset.y % reduction != 0)
            unit = 1;
    }
    if (wanted.isEmpty())
        return {};

    // the finest layer's pixels, when every layer is reduced: the reductions are powers of two
    unit = mayReduce ? juce::jmax (1, unit) : 1;
    wanted = pixelgrid::alignedTo (wanted, unit);
    // A current composite grows to the union, so that clips taking turns do not rebuild it each
    // time; a stale one is remade for what is wanted now.
    if (! compositeIsCurrent || compositeUnit != unit || ! compositeArea.contains (wanted))
        compose (compositeIsCurrent && compositeUnit == unit ? wanted.getUnion (compositeArea) : wanted, unit);

    const auto used = juce::Rectangle<int> (compositeArea.getWidth() / unit, compositeArea.getHeight() / unit);
    return { composite.getBounds() == used ? composite : composite.getClippedImage (used),
             (compositeArea + origin).toFloat() / scale, unit };
}

// One premultiplied image of all layers blends much faster than a mask filled per layer. A shape
// that changes a little keeps its image, which saves clearing fresh memory page by page.
void DropShadow::compose (juce::Rectangle<int> area, int unit)
{
    const auto units = juce::Rectangle<int> (area.getX() / unit, area.getY() / unit, area.getWidth() / unit, area.getHeight() / unit);
    // Reuse needs enough room on both axes and at most twice the needed pixels. For 100 x 50 units
    // (5000), a 120 x 80 image (9600) is kept and a 120 x 90 one (10800) is replaced.
    const auto fits = composite.getWidth() >= units.getWidth() && composite.getHeight() >= units.getHeight()
                      && composite.getWidth() * composite.getHeight() <= 2 * units.getWidth() * units.getHeight();
    if (! fits)
        composite = juce::Image (juce::Image::ARGB, units.getWidth(), units.getHeight(), false, juce::SoftwareImageType());
    const juce::Rectangle<int> used { units.getWidth(), units.getHeight() };
    // Blending builds on what is there, so old pixels, or the uncleared memory of a new image,
    // have to go first.
    composite.clear (used);

    // every layer blended into a row before the next row, so that the image is written once
    std::vector<ShadowMask::RowBlender> blenders;
    std::vector<juce::Point<int>> offsets;   // in units, from the layer's mask to the image
    blenders.reserve (layers.size());
    for (auto& layer : layers)
    {
        // Has to be the same test as in getPicture: a transparent layer may have no mask, and the
        // code below dereferences it unchecked.
        if (layer.settings.colour.isTransparent())
            continue;
        const auto offset = offsetInPixels (layer);
        const auto region = (layer.mask->getReach() + offset).getIntersection (area) - offset;
        if (! layer.mask->covers (region))
            layer.mask->render (region);
        blenders.emplace_back (*layer.mask, units - offset / unit, layer.settings.colour, unit);
        // With unit 4, a layer offset of 8 and an image starting at unit -2, this gives 2 + 2 = 4:
        // mask column 0 lands on image column 4.
        offsets.push_back (offset / unit - units.getPosition());
    }

    juce::Image::BitmapData pixels (composite, 0, 0, used.getWidth(), used.getHeight(), juce::Image::BitmapData::readWrite);
    for (int y = 0; y < used.getHeight(); ++y)
    {
        auto* row = reinterpret_cast<juce::uint32*> (pixels.getLinePointer (y));
        for (size_t i = 0; i < blenders.size(); ++i)
        {
            // the layer's mask unit (x, y) lands on image pixel (x, y) + offset
            const auto& region = blenders[i].getRegion();
            const auto maskRow = y - offsets[i].y;
            if (maskRow >= region.getY() && maskRow < region.getBottom())
                blenders[i].blend (maskRow, row + region.getX() + offsets[i].x);
        }
    }
    compositeArea = area;
    compositeUnit = unit;
    compositeIsCurrent = true;
}
