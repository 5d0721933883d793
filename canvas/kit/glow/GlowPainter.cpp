/*
 * Draws a soft glow round a path as three blurred layers whose opacity and blur come from a style
 * table scaled by the glow amount. configure puts colour, radius and strength into the shadow's
 * layers; draw then renders the shadow straight to the Graphics or, when an area and a fade width
 * are set, through a cached image with faded borders. That image is remade when its inputs change
 * or the clip shows more of it. strokeGlowPasses needs no painter and stacks wide translucent
 * strokes instead of blurring.
 */
#include "canvas/kit/glow/GlowPainter.h"
#include "canvas/kit/glow/EdgeFade.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/glow/MaskBlur.h"
#include "canvas/kit/glow/PictureUpscale.h"
#include "canvas/kit/layers/LayerBlit.h"

#include <array>

namespace
{
// Doubles, so that a radius such as 0.35 x 10 is the tie 3.5 (rounding to 4), not 3.4999998.
struct GlowLayerFactors
{
    double alpha;
    double radius;
};

using GlowStyle = std::array<GlowLayerFactors, 3>;

// Halo, middle and core layer of each style; the last row serves any other style.
constexpr GlowStyle glowStyles[] = {
    { { { 0.24, 1.25 }, { 0.48, 0.75 }, { 0.9, 0.35 } } },
    { { { 0.2, 0.65 }, { 0.44, 0.42 }, { 0.9, 0.2 } } },
    { { { 0.18, 0.55 }, { 0.4, 0.35 }, { 0.85, 0.15 } } },
    { { { 0.2, 0.62 }, { 0.42, 0.4 }, { 0.88, 0.18 } } },
    { { { 0.22, 0.7 }, { 0.44, 0.45 }, { 0.9, 0.2 } } },
    { { { 0.22, 0.3 }, { 0.42, 0.18 }, { 0.8, 0.08 } } },
    { { { 0.2, 0.6 }, { 0.42, 0.4 }, { 0.88, 0.18 } } },
};
// The last row is left out of the count and so sits at index numStyles: with seven rows, styles 0
// to 5 have their own and any other number gets row 6.
constexpr int numStyles = (int) std::size (glowStyles) - 1;

struct GlowPass
{
    float thickness;
    float alpha;
};

// Widest and faintest first. The strokes overlap, so opacity builds up towards the path: where all
// five cover, at amount and strength 1, it reaches 1 - 0.96 x 0.94 x 0.915 x 0.885 x 0.85, about
// 0.38.
constexpr GlowPass glowPasses[] = {
    { 6.0f, 0.04f },
    { 4.6f, 0.06f },
    { 3.4f, 0.085f },
    { 2.4f, 0.115f },
    { 1.7f, 0.15f },
};

// Nearest integer (ties to even), then made even; anything below 2 becomes 1.
int layerRadius (double radius)
{
    // 3.5 rounds to 4 and stays, 5 is cut to 4, and 1.4 rounds to 1, is cut to 0 and comes back as
    // 1.
    const auto even = (int) std::nearbyint (radius) / 2 * 2;
    return even < 2 ? 1 : even;
}
} // namespace

GlowPainter::GlowPainter()
    : shadow { ShadowLayer {}, ShadowLayer {}, ShadowLayer {} }
{
}

// Takes the widest of the style's layers with the same rounding as layersFor, so the two have to
// change together. Strength plays no part, as it alters opacity alone.
int GlowPainter::reach (int style, float radius)
{
    const auto& factors = glowStyles[juce::isPositiveAndNotGreaterThan (style, numStyles - 1) ? style : numStyles];
    int widest = 0;
    for (const auto& layer : factors)
        widest = juce::jmax (widest, layerRadius (layer.radius * radius * currentGlowAmount()));
    // a reduced mask reaches a block further; two pixels more for rounding and smoothing
    return MaskBlur::extent ((float) widest) + ShadowMask::reductionFor ((float) widest) + 2;
}

// Takes effect at the next draw, which compares both values with those of its cached image. A
// width of 0 or less makes draw bypass that image.
void GlowPainter::setArea (juce::Rectangle<int> newArea, int newFadeWidth)
{
    area = newArea;
    fadeWidth = juce::jmax (newFadeWidth, 0);
}

// At radius 10 with amount and strength 1, style 0 gives radii 12, 8 and 4 (from 12.5, 7.5 and
// 3.5) and opacities 0.24, 0.48 and 0.9. The colour's own alpha is replaced, not multiplied.
std::array<ShadowLayer, 3> GlowPainter::layersFor (int style, juce::Colour colour, float radius, float strength)
{
    const auto amount = currentGlowAmount();
    const auto& factors = glowStyles[juce::isPositiveAndNotGreaterThan (style, numStyles - 1) ? style : numStyles];

    std::array<ShadowLayer, 3> layers;
    for (size_t i = 0; i < layers.size(); ++i)
    {
        layers[i].colour = colour.withAlpha ((float) juce::jlimit (0.0, 1.0, factors[i].alpha * amount * strength));
        layers[i].radius = layerRadius (factors[i].radius * radius * amount);
    }
    return layers;
}

void GlowPainter::configure (juce::Colour colour, float radius, float strength)
{
    const auto layers = layersFor (style, colour, radius, strength);
    for (int i = 0; i < juce::jmin (shadow.getNumLayers(), (int) layers.size()); ++i)
    {
        // These setters ignore equal values, so configuring the same glow on each paint keeps its
        // blurred masks.
        shadow.setColour (i, layers[(size_t) i].colour);
        shadow.setRadius (i, layers[(size_t) i].radius);
    }
}

GlowPainter::Rendering GlowPainter::renderingFor (const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke, float scale) const
{
    Rendering rendering { path, stroke, {}, area, fadeWidth, scale };
    for (int i = 0; i < shadow.getNumLayers(); ++i)
        rendering.layers.push_back (shadow.getLayer (i));
    return rendering;
}

void GlowPainter::draw (juce::Graphics& g, const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke)
{
    if (fadeWidth < 1 || area.getWidth() < 1 || area.getHeight() < 1)
    {
        if (stroke.has_value())
            shadow.render (g, path, *stroke);
        else
            shadow.render (g, path);
        return;
    }

    const auto scale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto width = juce::roundToInt ((float) area.getWidth() * scale);
    const auto height = juce::roundToInt ((float) area.getHeight() * scale);
    if (width < 1 || height < 1)
        return;

    // The part of the image g can show (a pixel more for what smoothing spreads).
    const auto toImage = juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (scale);
    // At scale 2 with the area at (10, 20), a clip of 50 x 40 at (15, 30) becomes 100 x 80 at (10,
    // 20), then grows a pixel on each side and is cut to the image.
    const auto visible = g.getClipBounds().toFloat().transformedBy (toImage).getSmallestIntegerContainer().expanded (1).getIntersection ({ width, height });
    if (visible.isEmpty())
        return;

    auto rendering = renderingFor (path, stroke, scale);
    const auto sameRendering = cachedImage.getWidth() == width && cachedImage.getHeight() == height && rendering == rendered;
    if (! sameRendering || ! renderedRegion.contains (visible))
    {
        // If just the clip has moved, the earlier region is kept and extended; after any other
        // change its pixels no longer count.
        const auto region = sameRendering ? visible.getUnion (renderedRegion) : visible;
        const auto clip = region.toFloat().transformedBy (toImage.inverted()).getSmallestIntegerContainer();
        const auto picture = shadow.getPicture (path, stroke, scale, clip, true);

        // The shadow's image lands on whole pixels of the image, which it has to itself: copy it,
        // or scale it up when its blurs were all wide enough to be made at a reduced resolution.
        const auto pictureOrigin = picture.area.getPosition().transformedBy (toImage).roundToInt();
        const auto pictureBounds = juce::Rectangle<int> (picture.image.getWidth() * picture.reduction, picture.image.getHeight() * picture.reduction);
        // The picture can cover more than was asked, so it is cut to region; this also keeps the
        // copy inside the image.
        const auto painted = picture.image.isValid() ? (pictureBounds + pictureOrigin).getIntersection (region) : juce::Rectangle<int>();

        if (cachedImage.getWidth() != width || cachedImage.getHeight() != height)
        {
            cachedImage = juce::Image (juce::Image::ARGB, width, height, true, juce::NativeImageType());
            touched = {};
        }
        // Clears just what an earlier glow touched and the new one will not overwrite.
        juce::RectangleList<int> stale (touched); // outside it the image is still clear
        stale.subtract (painted);
        for (const auto& r : stale)
            cachedImage.clear (r);

        if (! painted.isEmpty())
        {
            juce::Image::BitmapData target (cachedImage, juce::Image::BitmapData::writeOnly);
            if (picture.reduction > 1)
            {
                PictureUpscale::upscaleInto (picture.image, picture.reduction, pictureOrigin, target, painted);
            }
            else
            {
                const juce::Image::BitmapData source (picture.image, juce::Image::BitmapData::readOnly);
                for (int y = painted.getY(); y < painted.getBottom(); ++y)
                    std::memcpy (target.getPixelPointer (painted.getX(), y),
                                 source.getPixelPointer (painted.getX() - pictureOrigin.x, y - pictureOrigin.y),
                                 (size_t) painted.getWidth() * sizeof (juce::PixelARGB));
            }
        }
        touched = painted;
        // Fading multiplies pixels in place, so it has to run once, on freshly written ones; a
        // second pass over the same pixels would dim them further.
        fadeEdges (cachedImage, juce::roundToInt ((float) fadeWidth * scale), touched);
        rendered = std::move (rendering);
        // The whole region counts as rendered, including parts the glow left empty, so those do
        // not cause another pass.
        renderedRegion = region;
    }

    const auto shown = touched.getIntersection (visible);
    if (shown.isEmpty())
        return;

    if (juce::approximatelyEqual (scale, std::round (scale)))
    {
        // whole physical pixels: the part shown alone lands exactly where it lies in the image
        LayerBlit::draw (g, cachedImage, shown, area.getPosition().toFloat() + shown.getPosition().toFloat() / scale, scale);
    }
    else
    {
        const juce::Graphics::ScopedSaveState state (g);
        // The image is drawn with the current opacity, so it is set to full; the saved state puts
        // back the caller's.
        g.setOpacity (1.0f);
        g.drawImageTransformed (cachedImage, juce::AffineTransform::scale (1.0f / scale).translated (area.getPosition().toFloat()));
    }
}

void GlowPainter::fadeEdges (juce::Image& image, int fadeWidth)
{
    fadeEdges (image, fadeWidth, image.getBounds());
}

// Distances are measured from the image's borders, not those of within, so fading a part gives the
// same pixels there as fading the whole.
void GlowPainter::fadeEdges (juce::Image& image, int fadeWidth, juce::Rectangle<int> within)
{
    const EdgeFade fade (image.getWidth(), image.getHeight(), fadeWidth);
    within = within.getIntersection (image.getBounds());
    if (fade.fadesNothing() || within.isEmpty())
        return;

    jassert (image.getFormat() == juce::Image::ARGB);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    for (int y = within.getY(); y < within.getBottom(); ++y)
        fade.apply (reinterpret_cast<juce::uint32*> (pixels.getPixelPointer (within.getX(), y)), y, within.getX(), within.getRight());
}

void drawGlowFill (GlowPainter& painter, juce::Graphics& g, const juce::Path& path, juce::Colour colour, float radius, float strength)
{
    // A radius of 0 has to stop here, since layerRadius would turn it into 1 and still draw a
    // glow.
    if (! isGlowEnabled() || path.isEmpty() || radius <= 0.0f || strength <= 0.0f)
        return;
    painter.configure (colour, radius, strength);
    painter.draw (g, path);
}

void strokeGlowPasses (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width, float strength)
{
    if (! isGlowEnabled() || path.isEmpty() || strength <= 0.0f)
        return;

    const auto amount = currentGlowAmount();
    for (const auto& pass : glowPasses)
    {
        // At amount 1, strength 2 and width 2, the widest pass has opacity 0.08 and is 12 thick.
        g.setColour (colour.withAlpha (juce::jlimit (0.0f, 1.0f, pass.alpha * amount * strength)));
        g.strokePath (path, juce::PathStrokeType (pass.thickness * width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}
