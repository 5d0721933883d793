/*
 * Enlarges premultiplied pictures by a whole factor with bilinear sampling. sampleAt places a
 * target pixel between two source pixels; RowUpscaler does this for its columns when built and for
 * a row when asked, so a row call only blends two widened source rows held from call to call.
 * upscaleInto asks for its rows from top to bottom, the order that reuses the held rows best.
 */
#include "canvas/kit/glow/PictureUpscale.h"
#include "canvas/kit/layers/PixelGrid.h"
#include "canvas/kit/layers/VectorClones.h"

#include <limits>
#include <vector>

namespace
{
// Two pixels mixed, the second weighing weight / 256, channel pairs two at a time.
inline juce::uint32 mix (juce::uint32 a, juce::uint32 b, juce::uint32 weight)
{
    // Masking leaves an empty byte above each channel, so one multiplication serves two channels:
    // the largest sum, 255 * 256 + 128 = 65408, fits 16 bits and does not carry into its
    // neighbour. The 0x80 rounds to the nearest level.
    const auto keep = 256 - weight;
    const auto even = (((a & 0x00ff00ffu) * keep + (b & 0x00ff00ffu) * weight + 0x00800080u) >> 8) & 0x00ff00ffu;
    const auto odd = ((((a >> 8) & 0x00ff00ffu) * keep + ((b >> 8) & 0x00ff00ffu) * weight + 0x00800080u) >> 8) & 0x00ff00ffu;
    return even | (odd << 8);
}

VECTOR_CLONES
void mixRows (juce::uint32* __restrict out, const juce::uint32* __restrict upper, const juce::uint32* __restrict lower,
              juce::uint32 weight, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = mix (upper[i], lower[i], weight);
}
} // namespace

namespace PictureUpscale
{
Sample sampleAt (int position, int factor)
{
    // the centre, (position + 0.5) / factor - 0.5 reduced pixels, counted in 1 / (2 x factor)
    const auto twice = 2 * position + 1 - factor;
    // The division must round down, not towards zero, so that the rest is never negative. Position
    // 0 at factor 4 gives twice = -3, index -1, rest 5 and weight 1284 / 8 = 160: five eighths of
    // the way from source pixel -1 to 0.
    const auto index = pixelgrid::floorDivide (twice, 2 * factor);
    const auto rest = twice - index * 2 * factor;
    return { index, (rest * 256 + factor) / (2 * factor) };
}

RowUpscaler::RowUpscaler (const juce::Image& sourceToScale, int factorToUse, juce::Point<int> originToUse, juce::Rectangle<int> regionToFill)
    : source (sourceToScale), factor (factorToUse), origin (originToUse), region (regionToFill), upperRow (std::numeric_limits<int>::min())
{
    jassert (source.getFormat() == juce::Image::ARGB);
    // a software image's pixels stay where they are while the image lives
    const juce::Image::BitmapData pixels (source, juce::Image::BitmapData::readOnly);
    sourceData = pixels.data;
    sourceLineStride = pixels.lineStride;

    // each column's two source pixels (the edge repeated beyond the source) and the second's weight
    const auto lastColumn = source.getWidth() - 1;
    const auto width = (size_t) region.getWidth();
    left.resize (width);
    right.resize (width);
    weights.resize (width);
    for (size_t i = 0; i < width; ++i)
    {
        const auto sample = sampleAt (region.getX() + (int) i - origin.x, factor);
        // Past an edge both indices clamp to the same pixel, and mixing a pixel with itself gives
        // it back whatever the weight.
        left[i] = juce::jlimit (0, lastColumn, sample.index);
        right[i] = juce::jlimit (0, lastColumn, sample.index + 1);
        weights[i] = (juce::uint32) sample.weight;
    }
    upper.resize (width);
    lower.resize (width);
}

void RowUpscaler::widen (int sourceRow, std::vector<juce::uint32>& into)
{
    const auto* line = reinterpret_cast<const juce::uint32*> (sourceData + (size_t) juce::jlimit (0, source.getHeight() - 1, sourceRow)
                                                                               * (size_t) sourceLineStride);
    for (size_t i = 0; i < into.size(); ++i)
        into[i] = mix (line[left[i]], line[right[i]], weights[i]);
}

void RowUpscaler::row (int y, int first, int end, juce::uint32* out)
{
    jassert (y >= region.getY() && y < region.getBottom() && first >= region.getX() && end <= region.getRight());
    const auto sample = sampleAt (y - origin.y, factor);
    if (sample.index == upperRow + 1)
    {
        // One source row further down, the old lower row is the new upper one, so one row is
        // widened instead of two. A jump or a step back widens both, the same index none.
        std::swap (upper, lower);
        widen (sample.index + 1, lower);
    }
    else if (sample.index != upperRow)
    {
        widen (sample.index, upper);
        widen (sample.index + 1, lower);
    }
    upperRow = sample.index;
    const auto offset = (size_t) (first - region.getX());
    mixRows (out, upper.data() + offset, lower.data() + offset, (juce::uint32) sample.weight, (size_t) (end - first));
}

void upscaleInto (const juce::Image& source, int factor, juce::Point<int> origin, juce::Image::BitmapData& target,
                  juce::Rectangle<int> region)
{
    if (region.isEmpty() || ! source.isValid())
        return;
    jassert (target.pixelStride == 4);

    RowUpscaler rows (source, factor, origin, region);
    for (int y = region.getY(); y < region.getBottom(); ++y)
        rows.row (y, region.getX(), region.getRight(), reinterpret_cast<juce::uint32*> (target.getPixelPointer (region.getX(), y)));
}
} // namespace PictureUpscale
