/*
 * Draws a path's layered shadow as one image composed in physical pixels, then scaled back to the
 * context's units. renderShape asks getPicture for that image. getPicture first settles the shape
 * through setShape, then makes missing masks, works out which area is visible and calls compose
 * only when the kept image is stale or too small. Radius and spread changes discard a layer's mask
 * as well as the image, while colour and offset changes discard the image alone.
 */
#include "canvas/kit/DropShadow.h"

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
    const auto& mask = layers[(size_t) index].mask;
    return mask.has_value() && mask->hasPixels();
}

void DropShadow::setColour (int index, juce::Colour colour)
{
    auto& layer = layers[(size_t) index];
    if (layer.settings.colour != colour)
    {
        // The mask holds coverage without colour, so it survives; only the composed image is out
        // of date.
        layer.settings.colour = colour;
        dropComposite();
    }
}

void DropShadow::setRadius (int index, int radius)
{
    auto& layer = layers[(size_t) index];
    if (layer.settings.radius != radius)
    {
        layer.settings.radius = radius;
        // Radius is fixed when a mask is constructed, so a new one must be made; getPicture does
        // that at the next render.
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
    // Rounded to whole pixels so a mask can be shifted without resampling: 3 at scale 1.25 is
    // 3.75, used as 4. Relies on setShape having stored the scale.
    return (layer.settings.offset.toFloat() * shapeScale).roundToInt();
}

juce::Rectangle<float> DropShadow::renderShape (juce::Graphics& g, const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto picture = getPicture (path, stroke, scale, g.getClipBounds());
    if (! picture.image.isValid())
        return {};

    const juce::Graphics::ScopedSaveState state (g);
    // Images are drawn with the context's current opacity, which the caller may have lowered.
    g.setOpacity (1.0f);
    g.drawImageTransformed (picture.image, juce::AffineTransform::scale (1.0f / scale).translated (picture.area.getPosition()));
    return picture.area;
}

void DropShadow::setShape (const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke, float scale, juce::Point<int> origin)
{
    auto moved = path;
    // Removes only the whole-pixel part of the position. At scale 2, x = 10.25 has origin 20 and
    // moves to 0.25; x = 11.25 has origin 22 and also moves to 0.25, so the masks are kept.
    moved.applyTransform (juce::AffineTransform::translation (-(float) origin.x / scale, -(float) origin.y / scale));
    if (moved == shape && stroke == shapeStroke && scale == shapeScale)
        return;

    shape = std::move (moved);
    shapeStroke = stroke;
    shapeScale = scale;
    outline = shape;
    if (shapeStroke.has_value())
        shapeStroke->createStrokedPath (outline, shape);
    // Masks are built from the old outline and scale, so none can stay.
    for (auto& layer : layers)
        layer.mask.reset();
    dropComposite();
}

DropShadow::Picture DropShadow::getPicture (const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke, float scale, juce::Rectangle<int> clip)
{
    if (path.isEmpty() || layers.empty())
        return {};

    // Masks and image are made in physical pixels from the shape's whole-pixel origin.
    const auto origin = (path.getBounds().getTopLeft() * scale).toInt();
    setShape (path, stroke, scale, origin);

    // What the clip shows, in those pixels (a pixel more for rounding).
    const auto visible = (clip.toFloat() * scale).getSmallestIntegerContainer().expanded (1) - origin;
    juce::Rectangle<int> wanted;
    for (auto& layer : layers)
    {
        // compose skips the same layers, so it can use the mask of each remaining layer without
        // testing that it exists.
        if (layer.settings.colour.isTransparent())
            continue;
        if (! layer.mask.has_value())
            layer.mask.emplace (outline, shapeScale, (float) layer.settings.radius * shapeScale, (float) layer.settings.spread);
        wanted = wanted.getUnion ((layer.mask->getReach() + offsetInPixels (layer)).getIntersection (visible));
    }
    if (wanted.isEmpty())
        return {};

    // A current image grows to include its old area, so a clip moving back and forth soon stops
    // recomposing: 0 to 100 plus a wanted 80 to 150 gives 0 to 150. A stale image's area is
    // ignored.
    if (! compositeIsCurrent || ! compositeArea.contains (wanted))
        compose (compositeIsCurrent ? wanted.getUnion (compositeArea) : wanted);

    // The kept image may be larger than the composed area, and pixels beyond that area are
    // leftovers.
    const auto used = compositeArea.withZeroOrigin();
    return { composite.getBounds() == used ? composite : composite.getClippedImage (used),
             (compositeArea + origin).toFloat() / scale };
}

// One premultiplied image of all layers blends much faster than a mask filled per layer. A shape
// that changes a little keeps its image, which saves clearing fresh memory page by page.
void DropShadow::compose (juce::Rectangle<int> area)
{
    // Large enough both ways, but at most twice the pixels needed: 300 x 200 serves 200 x 150
    // (60000 against a limit of 60000) but not 190 x 150 (limit 57000).
    const auto fits = composite.getWidth() >= area.getWidth() && composite.getHeight() >= area.getHeight()
                      && composite.getWidth() * composite.getHeight() <= 2 * area.getWidth() * area.getHeight();
    if (! fits)
        composite = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), false, juce::SoftwareImageType());
    const juce::Rectangle<int> used { area.getWidth(), area.getHeight() };
    composite.clear (used);

    juce::Image::BitmapData pixels (composite, 0, 0, used.getWidth(), used.getHeight(), juce::Image::BitmapData::readWrite);
    for (auto& layer : layers)
    {
        if (layer.settings.colour.isTransparent())
            continue;
        const auto offset = offsetInPixels (layer);
        // Cut in the image's coordinates, then moved back to the mask's, which know nothing of the
        // offset. With offset 4, a reach of -10 to 60 and an area of 0 to 80, this gives -4 to 60.
        const auto region = (layer.mask->getReach() + offset).getIntersection (area) - offset;
        if (! layer.mask->covers (region))
            layer.mask->render (region);
        layer.mask->blendOnto (pixels, area.getPosition() - offset, region, layer.settings.colour);
    }
    compositeArea = area;
    compositeIsCurrent = true;
}
