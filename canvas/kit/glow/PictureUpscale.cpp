#include "canvas/kit/glow/PictureUpscale.h"
#include "canvas/kit/layers/VectorClones.h"

#include <limits>
#include <vector>

namespace
{
int floorDivide (int numerator, int denominator)
{
    return numerator >= 0 ? numerator / denominator : -((denominator - 1 - numerator) / denominator);
}

// Two pixels mixed, the second weighing weight / 256, channel pairs two at a time.
inline juce::uint32 mix (juce::uint32 a, juce::uint32 b, juce::uint32 weight)
{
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
    const auto index = floorDivide (twice, 2 * factor);
    const auto rest = twice - index * 2 * factor;
    return { index, (rest * 256 + factor) / (2 * factor) };
}

void upscaleInto (const juce::Image& source, int factor, juce::Point<int> origin, juce::Image::BitmapData& target,
                  juce::Rectangle<int> region)
{
    if (region.isEmpty() || ! source.isValid())
        return;
    jassert (source.getFormat() == juce::Image::ARGB && target.pixelStride == 4);

    const juce::Image::BitmapData pixels (source, juce::Image::BitmapData::readOnly);
    const auto lastColumn = source.getWidth() - 1, lastRow = source.getHeight() - 1;

    // each column's two source pixels (the edge repeated beyond the source) and the second's weight
    const auto width = (size_t) region.getWidth();
    std::vector<int> left (width), right (width);
    std::vector<juce::uint32> weights (width);
    for (size_t i = 0; i < width; ++i)
    {
        const auto sample = sampleAt (region.getX() + (int) i - origin.x, factor);
        left[i] = juce::jlimit (0, lastColumn, sample.index);
        right[i] = juce::jlimit (0, lastColumn, sample.index + 1);
        weights[i] = (juce::uint32) sample.weight;
    }

    // a source row widened to the region's columns, each source row once
    std::vector<juce::uint32> upper (width), lower (width);
    const auto widen = [&] (int row, std::vector<juce::uint32>& into)
    {
        const auto* line = reinterpret_cast<const juce::uint32*> (pixels.getLinePointer (juce::jlimit (0, lastRow, row)));
        for (size_t i = 0; i < width; ++i)
            into[i] = mix (line[left[i]], line[right[i]], weights[i]);
    };

    int upperRow = std::numeric_limits<int>::min();
    for (int y = region.getY(); y < region.getBottom(); ++y)
    {
        const auto sample = sampleAt (y - origin.y, factor);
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
        mixRows (reinterpret_cast<juce::uint32*> (target.getPixelPointer (region.getX(), y)), upper.data(), lower.data(),
                 (juce::uint32) sample.weight, width);
    }
}
} // namespace PictureUpscale
