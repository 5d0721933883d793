#include "widgets/common/BarGlow.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/glow/MaskBlur.h"
#include "canvas/kit/glow/ShadowMask.h"
#include "canvas/kit/layers/LayerBlit.h"
#include "canvas/kit/layers/PixelGrid.h"
#include "canvas/kit/layers/VectorClones.h"

namespace
{
constexpr int barGlowStyle = 5;

// A narrow layer shows the rounding of a corner: below this many corner radii the mask around the
// corners is made exactly. Wider, the rounding changes the light by less than half a step.
constexpr float exactCornersBelow = 10.0f;

/** Where a physical pixel's centre falls among the pixels of a mask reduced that many times: the
    mask pixel at or before it and the weight of the one after, as the shadow mask samples. */
std::pair<int, float> sampleAt (int position, int reduction)
{
    const auto twice = 2 * position + 1 - reduction;
    const auto index = pixelgrid::floorDivide (twice, 2 * reduction);
    const auto rest = twice - index * 2 * reduction;
    return { index, (float) ((rest * 256 + reduction) / (2 * reduction)) / 256.0f };
}

/** The blurred coverage (0..255) of start..end (mask pixels) at mask pixels first.. first + count
    - 1: a row of the bar's inside as the mask blur blurs it. */
std::vector<juce::uint8> blurredCoverage (float start, float end, int first, int count, float blurRadius)
{
    const auto extent = MaskBlur::extent (blurRadius);
    std::vector<juce::uint8> line ((size_t) (count + 2 * extent));
    for (size_t i = 0; i < line.size(); ++i)
    {
        const auto m = (float) (first - extent + (int) i);
        line[i] = (juce::uint8) juce::roundToInt (255.0f * juce::jlimit (0.0f, 1.0f, juce::jmin (m + 1.0f, end) - juce::jmax (m, start)));
    }
    MaskBlur::applyToLine (line.data(), (int) line.size(), blurRadius);
    return { line.begin() + extent, line.begin() + extent + count };
}

/** The glow painter's edge fade at that distance from the edge, as a factor out of 256. */
juce::uint16 fadeAt (int distance, int fade)
{
    if (distance >= fade)
        return 256;
    const auto t = (float) distance / (float) fade;
    return (juce::uint16) (1 + (juce::uint32) (255.0f * t * t * (3.0f - 2.0f * t)));
}

// The layers over one another and the fade as the glow painter takes them (each tint rounded
// down, then the edge fade), channel by channel. Every product fits 16 bits (255 x 256), so the
// loop runs in vectors of 16-bit lanes (AVX2 where the processor has it).
VECTOR_CLONES
void composeLayers (juce::uint32* __restrict out, int count, const juce::uint16* __restrict m0, const juce::uint16* __restrict m1,
                    const juce::uint16* __restrict m2, const std::array<std::array<juce::uint16, 4>, 3>& colours,
                    const juce::uint16* __restrict columnFades, juce::uint16 rowFade)
{
    using u16 = juce::uint16;
    const auto times = [] (u16 x, u16 y) { return (u16) ((u16) (x * y) >> 8); };
    const auto capped = [] (u16 x) { return std::min<u16> (x, 255); };
    const auto c0 = colours[0], c1 = colours[1], c2 = colours[2];
    for (int i = 0; i < count; ++i)
    {
        auto multiplier = (u16) (m0[i] + 1);
        u16 a = times (c0[0], multiplier), r = times (c0[1], multiplier), g = times (c0[2], multiplier), b = times (c0[3], multiplier);

        multiplier = (u16) (m1[i] + 1);
        auto tint = times (c1[0], multiplier);
        auto keep = (u16) (256 - tint);
        a = capped ((u16) (tint + times (a, keep)));
        r = capped ((u16) (times (c1[1], multiplier) + times (r, keep)));
        g = capped ((u16) (times (c1[2], multiplier) + times (g, keep)));
        b = capped ((u16) (times (c1[3], multiplier) + times (b, keep)));

        multiplier = (u16) (m2[i] + 1);
        tint = times (c2[0], multiplier);
        keep = (u16) (256 - tint);
        a = capped ((u16) (tint + times (a, keep)));
        r = capped ((u16) (times (c2[1], multiplier) + times (r, keep)));
        g = capped ((u16) (times (c2[2], multiplier) + times (g, keep)));
        b = capped ((u16) (times (c2[3], multiplier) + times (b, keep)));

        const auto fade = std::min (columnFades[i], rowFade);
        out[i] = ((juce::uint32) times (a, fade) << 24) | ((juce::uint32) times (r, fade) << 16)
                 | ((juce::uint32) times (g, fade) << 8) | (juce::uint32) times (b, fade);
    }
}
} // namespace

//==============================================================================
// How the bar sits on the widget's image, in physical pixels.
struct BarGlow::Placement
{
    float scale;
    juce::Point<int> imageOrigin;   // the image's top-left in the component's physical pixels
    int width, height;
    juce::Rectangle<float> bar, logicalBar;
    float corner;
    juce::Point<int> maskOrigin;    // where the masks start, as the drop shadow places them
};

void BarGlow::Profile::update (float start, float end, int origin, int imageStart, int length, float blurRadius)
{
    const std::array<float, 5> key { start, end, (float) (origin - imageStart), (float) length, blurRadius };
    if (key == madeFor)
        return;
    madeFor = key;

    const auto reduction = ShadowMask::reductionFor (blurRadius);
    const auto k = (float) reduction;
    const auto firstSample = sampleAt (imageStart - origin, reduction).first;
    const auto lastSample = sampleAt (imageStart + length - 1 - origin, reduction).first + 1;
    const auto coverage = blurredCoverage ((start - (float) origin) / k, (end - (float) origin) / k, firstSample,
                                           lastSample - firstSample + 1, blurRadius / k);

    // a reduced mask is sampled between its pixels, as the shadow mask samples it
    values.resize ((size_t) length);
    for (int i = 0; i < length; ++i)
    {
        const auto [index, weight] = sampleAt (imageStart + i - origin, reduction);
        const auto* pair = coverage.data() + (index - firstSample);
        values[(size_t) i] = (float) pair[0] + ((float) pair[1] - (float) pair[0]) * weight;
    }
}

BarGlow::BarGlow()
{
    styleLayers.setStyle (barGlowStyle);
}

void BarGlow::makePatches (int layer, const Placement& placement, float blurRadius)
{
    auto& made = patches[(size_t) layer];
    made.clear();
    if (ShadowMask::reductionFor (blurRadius) != 1 || placement.corner <= 0.0f || blurRadius > exactCornersBelow * placement.corner)
        return;

    const auto extent = MaskBlur::extent (blurRadius);
    const auto reach = (int) std::ceil (placement.corner) + extent + 2;
    const auto bar = placement.bar - placement.imageOrigin.toFloat();
    const juce::Rectangle<int> imageArea (placement.width, placement.height);

    juce::Path outline;
    outline.addRoundedRectangle (placement.logicalBar, placement.corner / placement.scale);
    for (const auto corner : { bar.getTopLeft(), bar.getTopRight(), bar.getBottomLeft(), bar.getBottomRight() })
    {
        const auto centre = corner.roundToInt();
        const auto area = juce::Rectangle<int> (centre.x - reach, centre.y - reach, 2 * reach, 2 * reach).getIntersection (imageArea);
        if (area.isEmpty())
            continue;

        // the mask drawn over the blur's reach around the area, so that the area's pixels are exact
        const auto drawn = area.expanded (extent);
        juce::Image mask (juce::Image::SingleChannel, drawn.getWidth(), drawn.getHeight(), true, juce::SoftwareImageType());
        {
            juce::Graphics mg (mask);
            mg.setColour (juce::Colours::white);
            mg.fillPath (outline, juce::AffineTransform::scale (placement.scale)
                                      .translated ((float) (-placement.imageOrigin.x - drawn.getX()), (float) (-placement.imageOrigin.y - drawn.getY())));
        }
        MaskBlur::apply (mask, blurRadius);

        Patch patch { area, std::vector<juce::uint8> ((size_t) (area.getWidth() * area.getHeight())) };
        const juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            std::copy_n (pixels.getPixelPointer (extent, y + extent), area.getWidth(), patch.values.data() + y * area.getWidth());
        made.push_back (std::move (patch));
    }
}

juce::Rectangle<int> BarGlow::wholePixelsInside (juce::Rectangle<float> area, float margin)
{
    area = area.reduced (margin);
    return juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (area.getX()), (int) std::ceil (area.getY()),
                                                     (int) std::floor (area.getRight()), (int) std::floor (area.getBottom()));
}

//==============================================================================
void BarGlow::draw (juce::Graphics& g, juce::Rectangle<int> widgetBounds, juce::Rectangle<float> bar, float corner,
                    juce::Colour colour, float radius, const juce::RectangleList<int>& covered)
{
    // a bar of no area has nothing to glow
    if (! isGlowEnabled() || bar.isEmpty() || radius <= 0.0f)
        return;

    const auto scale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto wholeScale = juce::approximatelyEqual (scale, std::round (scale));
    const Placement placement { scale,
                                (widgetBounds.getPosition().toFloat() * scale).roundToInt(),
                                juce::roundToInt ((float) widgetBounds.getWidth() * scale),
                                juce::roundToInt ((float) widgetBounds.getHeight() * scale),
                                bar * scale,
                                bar,
                                corner * scale,
                                (bar.getTopLeft() * scale).toInt() };
    if (placement.width < 1 || placement.height < 1)
        return;

    // in double, so that 0.35 x 10 is the tie 3.5 and rounds up; below a pixel nothing fades
    const auto fadeWidth = (int) std::lround (0.35 * (double) radius);
    const auto fade = fadeWidth < 1 ? 0 : juce::jmin (juce::roundToInt ((float) fadeWidth * scale), placement.width / 2, placement.height / 2);

    styleLayers.configure (colour, radius, 1.0f);
    const auto& shadow = styleLayers.getShadow();
    juce::Rectangle<int> lit;
    for (int i = 0; i < numLayers; ++i)
    {
        const auto& layer = shadow.getLayer (i);
        const auto blurRadius = (float) layer.radius * scale;
        const auto premultiplied = layer.colour.getPixelARGB();
        layerColours[(size_t) i] = { premultiplied.getAlpha(), premultiplied.getRed(), premultiplied.getGreen(), premultiplied.getBlue() };
        across[(size_t) i].update (placement.bar.getX(), placement.bar.getRight(), placement.maskOrigin.x, placement.imageOrigin.x, placement.width, blurRadius);
        down[(size_t) i].update (placement.bar.getY(), placement.bar.getBottom(), placement.maskOrigin.y, placement.imageOrigin.y, placement.height, blurRadius);
        makePatches (i, placement, blurRadius);

        const auto reduction = ShadowMask::reductionFor (blurRadius);
        const auto reach = (MaskBlur::extent (blurRadius / (float) reduction) + 2) * reduction;
        if (! layer.colour.isTransparent())
            lit = lit.getUnion ((placement.bar - placement.imageOrigin.toFloat()).getSmallestIntegerContainer().expanded (reach));
    }

    fadeAcross.resize ((size_t) placement.width);
    for (int x = 0; x < placement.width; ++x)
        fadeAcross[(size_t) x] = fadeAt (juce::jmin (x, placement.width - 1 - x), fade);
    fadeDown.resize ((size_t) placement.height);
    for (int y = 0; y < placement.height; ++y)
        fadeDown[(size_t) y] = fadeAt (juce::jmin (y, placement.height - 1 - y), fade);

    // what g can show and the glow lights, less what is covered later (whole pixels only)
    const auto toImage = juce::AffineTransform::translation ((float) -widgetBounds.getX(), (float) -widgetBounds.getY()).scaled (scale);
    const auto visible = g.getClipBounds().toFloat().transformedBy (toImage).getSmallestIntegerContainer().expanded (1);
    juce::RectangleList<int> shown (visible.getIntersection (lit).getIntersection ({ placement.width, placement.height }));
    if (wholeScale)
    {
        for (const auto& area : covered)
        {
            const auto inImage = area.toFloat().transformedBy (toImage);
            shown.subtract (juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (inImage.getX()), (int) std::ceil (inImage.getY()),
                                                                      (int) std::floor (inImage.getRight()), (int) std::floor (inImage.getBottom())));
        }
    }
    if (shown.isEmpty())
        return;

    // The glow is made a row at a time as the layer blit blends it, never as a picture of the
    // widget: on whole device pixels each part that shows, off them the part around all of them,
    // resampled as one picture so that no seams show.
    const auto origin = widgetBounds.getPosition().toFloat();
    lastRow.clear();
    const auto drawArea = [&] (juce::Rectangle<int> area)
    {
        LayerBlit::drawRows (g, area, origin + area.getPosition().toFloat() / scale, scale, 1,
                             [this] (int, int y, int first, int end, juce::uint32* row)
                             {
                                 makeRow (first, y, end - first, row);
                                 return juce::Range<int> (first, end);
                             });
    };
    if (! wholeScale)
    {
        drawArea (shown.getBounds());
        return;
    }
    for (const auto& area : shown)
        drawArea (area);
}

void BarGlow::makeRow (int x0, int y, int count, juce::uint32* out)
{
    const std::array<float, numLayers + 1> key { down[0].values[(size_t) y], down[1].values[(size_t) y],
                                                 down[2].values[(size_t) y], (float) fadeDown[(size_t) y] };
    bool patched = false;
    for (const auto& layerPatches : patches)
        for (const auto& patch : layerPatches)
            patched = patched || (y >= patch.area.getY() && y < patch.area.getBottom()
                                  && patch.area.getHorizontalRange().intersects ({ x0, x0 + count }));

    // the rows beside the bar all come out alike
    const bool alike = ! patched && lastRowKey == key && lastRowStart == x0 && (int) lastRow.size() == count;
    if (! alike)
    {
        for (auto& masks : rowMasks)
            masks.resize ((size_t) count);

        // each layer's mask: the product of its profiles, rounded as a mask pixel is
        for (int l = 0; l < numLayers; ++l)
        {
            const auto* alongRow = across[(size_t) l].values.data() + x0;
            auto* masks = rowMasks[(size_t) l].data();
            const auto q = key[(size_t) l] / 255.0f;
            for (int i = 0; i < count; ++i)
                masks[i] = (juce::uint16) (alongRow[i] * q + 0.5f);
            for (const auto& patch : patches[(size_t) l])
            {
                const auto columns = patch.area.getHorizontalRange().getIntersectionWith ({ x0, x0 + count });
                if (y < patch.area.getY() || y >= patch.area.getBottom() || columns.isEmpty())
                    continue;
                const auto* exact = patch.values.data() + (y - patch.area.getY()) * patch.area.getWidth() - patch.area.getX();
                for (int x = columns.getStart(); x < columns.getEnd(); ++x)
                    masks[x - x0] = exact[x];
            }
        }
        lastRow.resize ((size_t) count);
        composeRow (lastRow.data(), count, fadeAcross.data() + x0, fadeDown[(size_t) y]);
        // a patched row is not the one its neighbours share
        lastRowKey = patched ? std::array<float, numLayers + 1> { -1.0f, -1.0f, -1.0f, -1.0f } : key;
        lastRowStart = x0;
    }
    std::memcpy (out, lastRow.data(), (size_t) count * sizeof (juce::uint32));
}

void BarGlow::composeRow (juce::uint32* out, int count, const juce::uint16* columnFades, juce::uint16 rowFade) const
{
    composeLayers (out, count, rowMasks[0].data(), rowMasks[1].data(), rowMasks[2].data(), layerColours, columnFades, rowFade);
}
