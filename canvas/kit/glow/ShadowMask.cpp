#include "canvas/kit/glow/ShadowMask.h"
#include "canvas/kit/glow/MaskBlur.h"
#include "canvas/kit/glow/PictureUpscale.h"
#include "canvas/kit/layers/VectorClones.h"

#include <limits>

namespace
{
using PictureUpscale::sampleAt;

// The colour (premultiplied ARGB) times alpha / 256 blended over the pixel, as JUCE's
// PixelARGB::multiplyAlpha and PixelARGB::blend do it, in a form the compiler can vectorise.
inline juce::uint32 blendTinted (juce::uint32 pixel, juce::uint32 colour, juce::uint32 alpha)
{
    const auto multiplier = alpha + 1;
    const auto tintOdd = (multiplier * ((colour >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    const auto tintEven = ((multiplier * (colour & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    const auto remaining = 256 - (tintOdd >> 24);
    const auto rb = tintEven + ((((pixel & 0x00ff00ffu) * remaining) >> 8) & 0x00ff00ffu);
    const auto ag = (tintOdd >> 8) + (((((pixel >> 8) & 0x00ff00ffu) * remaining) >> 8) & 0x00ff00ffu);
    const auto clamp = [] (juce::uint32 x) { return (x | (0x01000100u - ((x >> 8) & 0x00ff00ffu))) & 0x00ff00ffu; };
    return clamp (rb) | (clamp (ag) << 8);
}

// A row of the colour blended over the pixels by the mask's two widened rows, the lower weighing
// lowerWeight / 256. Made for AVX2 as well, where the processor has it.
VECTOR_CLONES
void blendTintedRow (juce::uint32* __restrict out, const juce::uint32* __restrict upper, const juce::uint32* __restrict lower,
                     juce::uint32 lowerWeight, juce::uint32 colour, size_t width)
{
    for (size_t i = 0; i < width; ++i)
    {
        const auto alpha = (upper[i] * (256 - lowerWeight) + lower[i] * lowerWeight + 0x8000) >> 16;
        out[i] = blendTinted (out[i], colour, alpha);
    }
}

juce::Rectangle<int> scaled (juce::Rectangle<int> r, int factor)
{
    return { r.getX() * factor, r.getY() * factor, r.getWidth() * factor, r.getHeight() * factor };
}
} // namespace

int ShadowMask::reductionFor (float radius)
{
    // Powers of two, so that the layers of one shadow can be blended at the finest of them; the
    // blur keeps a radius of at least largestExactRadius / 2 mask pixels, which its boxes follow
    // closely enough.
    int reduction = 1;
    while (radius >= largestExactRadius * (float) reduction)
        reduction *= 2;
    return reduction;
}

ShadowMask::ShadowMask (juce::Path outlineToUse, float scaleToUse, float radiusToUse, float spreadToUse)
    : outline (std::move (outlineToUse)), scale (scaleToUse), radius (radiusToUse), spread (spreadToUse), reduction (reductionFor (radiusToUse))
{
    const auto k = (float) reduction;
    const auto margin = MaskBlur::extent (radius / k) + (int) std::ceil (juce::jmax (0.0f, spread) * scale / k) + 1;
    const auto maskReach = outline.getBoundsTransformed (juce::AffineTransform::scale (scale / k)).getSmallestIntegerContainer().expanded (margin);
    // the border mask pixels stay empty, so nothing sampled between them and beyond lights up
    reach = scaled (maskReach, reduction);
}

bool ShadowMask::covers (juce::Rectangle<int> region) const
{
    const auto wanted = region.getIntersection (reach);
    return wanted.isEmpty() || (pixels.isValid() && covered.contains (wanted));
}

juce::Rectangle<int> ShadowMask::samplesFor (juce::Rectangle<int> region, int factor)
{
    const auto first = sampleAt (region.getX(), factor).index;
    const auto top = sampleAt (region.getY(), factor).index;
    return juce::Rectangle<int>::leftTopRightBottom (first, top, sampleAt (region.getRight() - 1, factor).index + 2,
                                                     sampleAt (region.getBottom() - 1, factor).index + 2);
}

void ShadowMask::render (juce::Rectangle<int> region)
{
    region = region.getIntersection (reach);
    if (pixels.isValid())
        region = region.getUnion (covered);
    if (region.isEmpty())
        return;

    // Each blurred pixel depends on the coverage within the blur's extent of it only.
    const auto k = (float) reduction;
    const auto blurRadius = radius / k;
    const auto maskReach = juce::Rectangle<int> (reach.getX() / reduction, reach.getY() / reduction, reach.getWidth() / reduction, reach.getHeight() / reduction);
    const auto area = samplesFor (region, reduction).expanded (MaskBlur::extent (blurRadius)).getIntersection (maskReach);

    juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics mg (mask);
        const auto transform = juce::AffineTransform::scale (scale / k).translated (-(float) area.getX(), -(float) area.getY());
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
    pixels = mask;
    pixelsOrigin = area.getPosition();
    covered = region;
}

ShadowMask::RowBlender::RowBlender (const ShadowMask& maskToBlend, juce::Rectangle<int> regionToBlend, juce::Colour colour, int unitToUse)
    : mask (maskToBlend),
      unit (unitToUse),
      reduction (maskToBlend.reduction / unitToUse),
      colour32 (colour.getPixelARGB().getNativeARGB()),
      upperRow (std::numeric_limits<int>::min())
{
    jassert (unit >= 1 && mask.reduction % unit == 0);
    const auto reachInUnits = juce::Rectangle<int> (mask.reach.getX() / unit, mask.reach.getY() / unit, mask.reach.getWidth() / unit,
                                                    mask.reach.getHeight() / unit);
    region = regionToBlend.getIntersection (reachInUnits);
    if (region.isEmpty() || ! mask.pixels.isValid())
    {
        region = {};
        return;
    }
    jassert (mask.covers (scaled (region, unit)));

    // a software image's pixels stay where they are while the image lives
    const juce::Image::BitmapData source (mask.pixels, juce::Image::BitmapData::readOnly);
    maskData = source.data;
    maskLineStride = source.lineStride;

    samples = samplesFor (region, reduction);
    const auto width = (size_t) region.getWidth();
    columnIndex.resize (width);
    columnWeight.resize (width);
    for (size_t i = 0; i < width; ++i)
    {
        const auto sample = sampleAt (region.getX() + (int) i, reduction);
        columnIndex[i] = (juce::uint32) (sample.index - samples.getX());
        columnWeight[i] = (juce::uint32) sample.weight;
    }

    // a mask row widened to the region's columns, values x 256; columns beyond the pixels are empty
    padded.assign ((size_t) samples.getWidth(), 0);
    upper.resize (width);
    lower.resize (width);
    firstInside = juce::jlimit (0, samples.getWidth(), mask.pixelsOrigin.x - samples.getX());
    endInside = juce::jlimit (firstInside, samples.getWidth(), mask.pixelsOrigin.x + mask.pixels.getWidth() - samples.getX());
}

void ShadowMask::RowBlender::widen (int maskRow, std::vector<juce::uint32>& row)
{
    const auto y = maskRow - mask.pixelsOrigin.y;
    if (! juce::isPositiveAndBelow (y, mask.pixels.getHeight()))
    {
        std::fill (row.begin(), row.end(), 0u);
        return;
    }
    const auto* line = maskData + (size_t) y * (size_t) maskLineStride + samples.getX() - mask.pixelsOrigin.x + firstInside;
    std::copy (line, line + (endInside - firstInside), padded.begin() + firstInside);
    const auto width = row.size();
    if (reduction == 1)
    {
        // every pixel samples its own mask pixel alone
        for (size_t i = 0; i < width; ++i)
            row[i] = padded[i] * 256;
        return;
    }
    for (size_t i = 0; i < width; ++i)
        row[i] = padded[columnIndex[i]] * (256 - columnWeight[i]) + padded[columnIndex[i] + 1] * columnWeight[i];
}

void ShadowMask::RowBlender::blend (int y, juce::uint32* out)
{
    jassert (y >= region.getY() && y < region.getBottom());

    // rows of a wide blur share their two mask rows, so each mask row is widened once
    const auto sample = sampleAt (y, reduction);
    if (sample.index == upperRow + 1)
    {
        std::swap (upper, lower);
        widen (sample.index + 1, lower);
    }
    else if (sample.index != upperRow)
    {
        widen (sample.index, upper);
        widen (sample.index + 1, lower);
    }
    upperRow = sample.index;

    blendTintedRow (out, upper.data(), lower.data(), (juce::uint32) sample.weight, colour32, upper.size());
}
