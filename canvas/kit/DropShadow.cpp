#include "canvas/kit/DropShadow.h"
#include "canvas/kit/MaskBlur.h"

DropShadow::DropShadow (std::initializer_list<ShadowLayer> newLayers)
{
    for (const auto& layer : newLayers)
        addLayer (layer);
}

void DropShadow::addLayer (const ShadowLayer& layer)
{
    layers.push_back ({ layer, {}, {}, {} });
}

void DropShadow::setColour (int index, juce::Colour colour)
{
    auto& layer = layers[(size_t) index];
    if (layer.settings.colour != colour)
    {
        layer.settings.colour = colour;
        layer.tinted = {};
    }
}

void DropShadow::setRadius (int index, int radius)
{
    auto& layer = layers[(size_t) index];
    if (layer.settings.radius != radius)
    {
        layer.settings.radius = radius;
        layer.mask = {};
        layer.tinted = {};
    }
}

void DropShadow::setOffset (int index, juce::Point<int> offset)
{
    layers[(size_t) index].settings.offset = offset;
}

void DropShadow::setSpread (int index, int spread)
{
    auto& layer = layers[(size_t) index];
    if (layer.settings.spread != spread)
    {
        layer.settings.spread = spread;
        layer.mask = {};
        layer.tinted = {};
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

juce::Rectangle<float> DropShadow::renderShape (juce::Graphics& g, const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke)
{
    if (path.isEmpty() || layers.empty())
        return {};

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto origin = (path.getBounds().getTopLeft() * scale).toInt();
    const auto fromOrigin = juce::AffineTransform::translation (-(float) origin.x / scale, -(float) origin.y / scale);
    auto moved = path;
    moved.applyTransform (fromOrigin);

    if (moved != shape || stroke != shapeStroke || scale != shapeScale)
    {
        shape = std::move (moved);
        shapeStroke = stroke;
        shapeScale = scale;
        for (auto& layer : layers)
            layer.mask = layer.tinted = {};
    }

    const juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);
    juce::Rectangle<float> drawn;
    for (auto& layer : layers)
    {
        if (layer.settings.colour.isTransparent())
            continue;
        if (! layer.mask.isValid())
            buildMask (layer);
        if (! layer.tinted.isValid())
            tint (layer);

        const auto topLeft = (origin + layer.maskOrigin).toFloat() / scale + layer.settings.offset.toFloat();
        g.drawImageTransformed (layer.tinted, juce::AffineTransform::scale (1.0f / scale).translated (topLeft));

        const juce::Rectangle<float> area { topLeft.x, topLeft.y, (float) layer.tinted.getWidth() / scale, (float) layer.tinted.getHeight() / scale };
        drawn = drawn.isEmpty() ? area : drawn.getUnion (area);
    }
    return drawn;
}

// A premultiplied colour image blends much faster than a mask filled with a colour.
void DropShadow::tint (Layer& layer)
{
    const auto& mask = layer.mask;
    layer.tinted = juce::Image (juce::Image::ARGB, mask.getWidth(), mask.getHeight(), false, juce::SoftwareImageType());
    const juce::Image::BitmapData source (mask, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (layer.tinted, juce::Image::BitmapData::writeOnly);
    const auto colour = layer.settings.colour.getPixelARGB();

    for (int y = 0; y < mask.getHeight(); ++y)
    {
        const auto* alpha = source.getLinePointer (y);
        auto* pixel = reinterpret_cast<juce::PixelARGB*> (target.getLinePointer (y));
        for (int x = 0; x < mask.getWidth(); ++x)
        {
            pixel[x] = colour;
            pixel[x].multiplyAlpha (alpha[x]);
        }
    }
}

void DropShadow::buildMask (Layer& layer) const
{
    auto outline = shape;
    if (shapeStroke.has_value())
        shapeStroke->createStrokedPath (outline, shape);

    const auto toPixels = juce::AffineTransform::scale (shapeScale);
    const auto blurRadius = (float) layer.settings.radius * shapeScale;
    const auto spread = (float) layer.settings.spread;
    const auto reach = MaskBlur::extent (blurRadius) + (int) std::ceil (juce::jmax (0.0f, spread) * shapeScale) + 1;
    const auto area = outline.getBoundsTransformed (toPixels).getSmallestIntegerContainer().expanded (reach);

    juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics mg (mask);
        const auto transform = toPixels.translated (-(float) area.getX(), -(float) area.getY());
        const juce::PathStrokeType spreadStroke (2.0f * std::abs (spread), juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        mg.setColour (juce::Colours::white);
        mg.fillPath (outline, transform);
        if (spread > 0.0f)
            mg.strokePath (outline, spreadStroke, transform);
        if (spread < 0.0f)
        {
            // Shrinking: take away a band of the spread's width along the outline.
            juce::Image band (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
            juce::Graphics bg (band);
            bg.setColour (juce::Colours::white);
            bg.strokePath (outline, spreadStroke, transform);
            juce::Image::BitmapData maskPixels (mask, juce::Image::BitmapData::readWrite);
            juce::Image::BitmapData bandPixels (band, juce::Image::BitmapData::readOnly);
            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                {
                    auto* value = maskPixels.getPixelPointer (x, y);
                    *value = (juce::uint8) juce::jmax (0, *value - *bandPixels.getPixelPointer (x, y));
                }
        }
    }

    MaskBlur::apply (mask, blurRadius);
    layer.mask = mask;
    layer.maskOrigin = area.getPosition();
}
