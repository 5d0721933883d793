/*
 * Works out for every destination column and row which two source pixels it blends and by what
 * weight, then builds the picture row by row. Each needed source row is first blended across, and
 * two such rows are then blended down into the output. Two slots hold the rows blended across, so
 * neighbouring destination rows can reuse them.
 */
#include "widgets/camera/CoverScaler.h"

namespace
{
/** Blends two packed 8-bit channel sets, weight (of b) out of 256, two channels per multiply. */
inline juce::uint32 lerp (juce::uint32 a, juce::uint32 b, juce::uint32 weight) noexcept
{
    // Each masked channel has a free byte above it, so 255 * 256 fits without spilling into its
    // neighbour. Weight 64 between 100 and 200 gives (100 * 192 + 200 * 64) / 256 = 125.
    const auto keep = 256 - weight;
    const auto redBlue = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    const auto alphaGreen = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return redBlue | alphaGreen;
}
} // namespace

void CoverScaler::fillTaps (std::vector<Tap>& taps, int count, int sourceSize, float scale, float offset, bool mirrored)
{
    taps.resize ((size_t) count);
    const auto last = sourceSize - 1;
    for (int i = 0; i < count; ++i)
    {
        // pixel centres map to pixel centres
        const auto at = juce::jlimit (0.0f, (float) last, ((float) i + 0.5f - offset) / scale - 0.5f);
        // At scale 2 and offset 0, pixel 3 lands at 1.25: first 1, second 2, weight 64. The weight
        // can round up to 256, which lerp takes as all of the second.
        const auto first = juce::jmin ((int) at, last);
        const auto weight = (juce::uint32) juce::roundToInt ((at - (float) first) * 256.0f);
        const auto second = juce::jmin (first + 1, last);
        // a mirrored source's pixel p is the source's pixel last - p
        taps[(size_t) i] = mirrored ? Tap { last - first, last - second, weight } : Tap { first, second, weight };
    }
}

const juce::uint32* CoverScaler::scaledAcross (const juce::Image::BitmapData& source, int row, int keptRow)
{
    for (size_t slot = 0; slot < acrossRows.size(); ++slot)
        if (acrossRowIndex[slot] == row)
            return acrossRows[slot].data();

    // Overwrites the slot that does not hold keptRow, so the other row of the pair survives.
    const size_t slot = acrossRowIndex[0] == keptRow ? 1 : 0;
    acrossRowIndex[slot] = row;
    auto& across = acrossRows[slot];
    across.resize (columns.size());
    const auto* in = reinterpret_cast<const juce::uint32*> (source.getLinePointer (row));
    for (size_t x = 0; x < columns.size(); ++x)
        across[x] = lerp (in[columns[x].first], in[columns[x].second], columns[x].weight);
    return across.data();
}

void CoverScaler::scale (const juce::Image& source, juce::Image& destination, const juce::AffineTransform& sourceToDestination,
                         bool mirrored)
{
    if (source.isNull() || destination.isNull())
        return;
    jassert (destination.getFormat() == juce::Image::ARGB);
    const auto argb = source.getFormat() == juce::Image::ARGB ? source : source.convertedToFormat (juce::Image::ARGB);

    fillTaps (columns, destination.getWidth(), argb.getWidth(), sourceToDestination.mat00, sourceToDestination.mat02, mirrored);
    fillTaps (rows, destination.getHeight(), argb.getHeight(), sourceToDestination.mat11, sourceToDestination.mat12, false);
    // Rows are known by index alone, so a row left from the previous source would pass for this
    // one's; -1 matches no row.
    acrossRowIndex = { -1, -1 };

    const juce::Image::BitmapData from (argb, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (destination, juce::Image::BitmapData::writeOnly);
    const auto width = destination.getWidth();
    for (int y = 0; y < destination.getHeight(); ++y)
    {
        const auto& row = rows[(size_t) y];
        const auto* upper = scaledAcross (from, row.first, row.second);
        const auto* lower = scaledAcross (from, row.second, row.first);
        auto* out = reinterpret_cast<juce::uint32*> (to.getLinePointer (y));
        for (int x = 0; x < width; ++x)
            out[x] = 0xff000000u | lerp (upper[x], lower[x], row.weight);
    }
}
