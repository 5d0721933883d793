/*
 * Makes and blends one layer's blurred coverage, at reduced resolution when the blur is wide. The
 * constructor only works out the reach; render draws the outline, applies the spread and blurs,
 * and blendOnto samples the result onto an ARGB target. Two grids are in use: regions, reach and
 * covered are in physical pixels, while pixels and pixelsOrigin are in mask pixels, reduction
 * times larger. A region must have been rendered before it is blended.
 */
#include "canvas/kit/ShadowMask.h"
#include "canvas/kit/MaskBlur.h"

#include <limits>

namespace
{
int floorDivide (int numerator, int denominator)
{
    // Rounds towards minus infinity, where plain division rounds towards zero: -1 / 4 gives -1
    // here. Positions left of or above the origin need this.
    return numerator >= 0 ? numerator / denominator : -((denominator - 1 - numerator) / denominator);
}

// Where a physical pixel's centre falls among mask pixels: the mask pixel at or before it and the
// weight, out of 256, of the one after. At reduction 1 that is the pixel itself with weight 0.
struct Sample
{
    int index;
    int weight;
};

Sample sampleAt (int position, int reduction)
{
    // the centre, (position + 0.5) / reduction - 0.5 mask pixels, counted in 1 / (2 x reduction)
    const auto twice = 2 * position + 1 - reduction;
    // At reduction 2, position 0 gives twice = -1, index -1 and rest 3, so weight 192: a quarter
    // of mask pixel -1 and three quarters of mask pixel 0.
    const auto index = floorDivide (twice, 2 * reduction);
    const auto rest = twice - index * 2 * reduction;
    return { index, (rest * 256 + reduction) / (2 * reduction) };
}

// The colour (premultiplied ARGB) times alpha / 256 blended over the pixel, as JUCE's
// PixelARGB::multiplyAlpha and PixelARGB::blend do it, in a form the compiler can vectorise.
inline juce::uint32 blendTinted (juce::uint32 pixel, juce::uint32 colour, juce::uint32 alpha)
{
    // Adding one makes alpha 255 multiply by 256, which leaves the colour unchanged after the
    // shift by 8.
    const auto multiplier = alpha + 1;
    // Two channels share each multiplication, 16 bits apart, so neither runs into the other.
    const auto tintOdd = (multiplier * ((colour >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    const auto tintEven = ((multiplier * (colour & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    const auto remaining = 256 - (tintOdd >> 24);
    const auto rb = tintEven + ((((pixel & 0x00ff00ffu) * remaining) >> 8) & 0x00ff00ffu);
    const auto ag = (tintOdd >> 8) + (((((pixel >> 8) & 0x00ff00ffu) * remaining) >> 8) & 0x00ff00ffu);
    // Each sum may need a ninth bit. When it is set, 0x100 - 1 fills the low byte with ones, so
    // 0x105 becomes 0xff; otherwise 0x100 is added and masked off again.
    const auto clamp = [] (juce::uint32 x) { return (x | (0x01000100u - ((x >> 8) & 0x00ff00ffu))) & 0x00ff00ffu; };
    return clamp (rb) | (clamp (ag) << 8);
}

juce::Rectangle<int> scaled (juce::Rectangle<int> r, int factor)
{
    return { r.getX() * factor, r.getY() * factor, r.getWidth() * factor, r.getHeight() * factor };
}
} // namespace

int ShadowMask::reductionFor (float radius)
{
    // Keeps the blur at 32 mask pixels or less: radius 33 gives reduction 2, and radius 100 gives
    // 4 with a blur of 25 mask pixels.
    return radius <= largestExactRadius ? 1 : (int) std::ceil (radius / largestExactRadius);
}

ShadowMask::ShadowMask (juce::Path outlineToUse, float scaleToUse, float radiusToUse, float spreadToUse)
    : outline (std::move (outlineToUse)), scale (scaleToUse), radius (radiusToUse), spread (spreadToUse), reduction (reductionFor (radiusToUse))
{
    const auto k = (float) reduction;
    // Room for the blur, a growing spread and one empty border pixel. Radius 10 and spread 3 at
    // scale 2 give 13 + 6 + 1 = 20. A negative spread adds nothing.
    const auto margin = MaskBlur::extent (radius / k) + (int) std::ceil (juce::jmax (0.0f, spread) * scale / k) + 1;
    const auto maskReach = outline.getBoundsTransformed (juce::AffineTransform::scale (scale / k)).getSmallestIntegerContainer().expanded (margin);
    // the border mask pixels stay empty, so nothing sampled between them and beyond lights up
    reach = scaled (maskReach, reduction);
}

bool ShadowMask::covers (juce::Rectangle<int> region) const
{
    // Whatever lies outside the reach has no shadow, so it counts as covered even before the first
    // render.
    const auto wanted = region.getIntersection (reach);
    return wanted.isEmpty() || (pixels.isValid() && covered.contains (wanted));
}

juce::Rectangle<int> ShadowMask::samplesFor (juce::Rectangle<int> region) const
{
    const auto first = sampleAt (region.getX(), reduction).index;
    const auto top = sampleAt (region.getY(), reduction).index;
    // Adds one for the neighbour that sampling also reads and one because the end is exclusive. At
    // reduction 2, pixels 0 to 3 read mask pixels -1 to 2, so the range is -1 to 3.
    return juce::Rectangle<int>::leftTopRightBottom (first, top, sampleAt (region.getRight() - 1, reduction).index + 2,
                                                     sampleAt (region.getBottom() - 1, reduction).index + 2);
}

void ShadowMask::render (juce::Rectangle<int> region)
{
    region = region.getIntersection (reach);
    // covered is a single rectangle, so the old region is joined to the new one, with any gap
    // between them, and the whole is drawn again.
    if (pixels.isValid())
        region = region.getUnion (covered);
    if (region.isEmpty())
        return;

    // Each blurred pixel depends on the coverage within the blur's extent of it only.
    const auto k = (float) reduction;
    const auto blurRadius = radius / k;
    // The reach was made by multiplying by the reduction, so these divisions are exact, for
    // negative positions too.
    const auto maskReach = juce::Rectangle<int> (reach.getX() / reduction, reach.getY() / reduction, reach.getWidth() / reduction, reach.getHeight() / reduction);
    // The blur treats everything past the image's edge as empty, so values near a cut edge come
    // out too low. The extra extent keeps those outside the pixels that the region samples.
    const auto area = samplesFor (region).expanded (MaskBlur::extent (blurRadius)).getIntersection (maskReach);

    juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics mg (mask);
        const auto transform = juce::AffineTransform::scale (scale / k).translated (-(float) area.getX(), -(float) area.getY());
        // A stroke is centred on the outline, so it takes twice the spread to reach that far to
        // one side: spread 3 needs a width of 6.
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
                    // The difference stops at zero; a partly covered edge pixel of 128 under a
                    // band of 255 would otherwise wrap round to a bright value.
                    auto* value = maskPixels.getPixelPointer (x, y);
                    *value = (juce::uint8) juce::jmax (0, *value - *bandPixels.getPixelPointer (x, y));
                }
        }
    }

    MaskBlur::apply (mask, blurRadius);
    // These three belong together: covers and blendOnto take it that the pixels at this origin
    // serve the whole covered region.
    pixels = mask;
    pixelsOrigin = area.getPosition();
    covered = region;
}

void ShadowMask::blendOnto (juce::Image::BitmapData& target, juce::Point<int> targetOrigin, juce::Rectangle<int> region, juce::Colour colour) const
{
    region = region.getIntersection (reach);
    if (region.isEmpty() || ! pixels.isValid())
        return;
    jassert (covers (region) && target.pixelFormat == juce::Image::ARGB);

    const auto samples = samplesFor (region);
    const auto width = (size_t) region.getWidth();
    // Column positions and weights are the same for every row, so they are worked out once.
    std::vector<juce::uint32> columnIndex (width), columnWeight (width);
    for (size_t i = 0; i < width; ++i)
    {
        const auto sample = sampleAt (region.getX() + (int) i, reduction);
        columnIndex[i] = (juce::uint32) (sample.index - samples.getX());
        columnWeight[i] = (juce::uint32) sample.weight;
    }

    // A mask row widened to the region's columns, values x 256; columns beyond the pixels are empty.
    const juce::Image::BitmapData source (pixels, juce::Image::BitmapData::readOnly);
    // The samples may reach past the stored pixels. Only the range from firstInside to endInside
    // is ever written, so the rest stays zero for every row.
    std::vector<juce::uint32> padded ((size_t) samples.getWidth(), 0);
    const auto firstInside = juce::jlimit (0, samples.getWidth(), pixelsOrigin.x - samples.getX());
    const auto endInside = juce::jlimit (firstInside, samples.getWidth(), pixelsOrigin.x + pixels.getWidth() - samples.getX());
    const auto widen = [&] (int maskRow, std::vector<juce::uint32>& row)
    {
        const auto y = maskRow - pixelsOrigin.y;
        if (! juce::isPositiveAndBelow (y, pixels.getHeight()))
        {
            std::fill (row.begin(), row.end(), 0u);
            return;
        }
        const auto* line = source.getLinePointer (y) + samples.getX() - pixelsOrigin.x + firstInside;
        std::copy (line, line + (endInside - firstInside), padded.begin() + firstInside);
        if (reduction == 1)
        {
            // every pixel samples its own mask pixel alone
            for (size_t i = 0; i < width; ++i)
                row[i] = padded[i] * 256;
            return;
        }
        for (size_t i = 0; i < width; ++i)
            row[i] = padded[columnIndex[i]] * (256 - columnWeight[i]) + padded[columnIndex[i] + 1] * columnWeight[i];
    };

    // Rows of a wide blur share their two mask rows, so each mask row is widened once.
    std::vector<juce::uint32> upper (width), lower (width);
    // A value no real row follows, so the first row widens both mask rows.
    int upperRow = std::numeric_limits<int>::min();
    const auto colour32 = colour.getPixelARGB().getNativeARGB();
    for (int y = region.getY(); y < region.getBottom(); ++y)
    {
        const auto sample = sampleAt (y, reduction);
        // One mask row further down, the old lower row becomes the upper one and only one new row
        // is widened. At reduction 2, rows 1 and 2 both have index 0, and the second of them
        // widens nothing.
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

        const auto lowerWeight = (juce::uint32) sample.weight;
        auto* out = reinterpret_cast<juce::uint32*> (target.getPixelPointer (region.getX() - targetOrigin.x, y - targetOrigin.y));
        for (size_t i = 0; i < width; ++i)
        {
            // The weights add up to 256 along each axis, so the value is the coverage x 65536.
            // Adding 0x8000 rounds it, and even 255 x 65536 + 0x8000 fits in 32 bits.
            const auto alpha = (upper[i] * (256 - lowerWeight) + lower[i] * lowerWeight + 0x8000) >> 16;
            out[i] = blendTinted (out[i], colour32, alpha);
        }
    }
}
