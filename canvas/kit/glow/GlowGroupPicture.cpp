#include "canvas/kit/glow/GlowGroupPicture.h"

#include <cstring>

namespace
{
int floorDivide (int numerator, int denominator)
{
    return numerator >= 0 ? numerator / denominator : -((denominator - 1 - numerator) / denominator);
}

/** The smallest rectangle of whole blocks of that size that holds the area. */
juce::Rectangle<int> alignedTo (juce::Rectangle<int> area, int unit)
{
    const auto left = floorDivide (area.getX(), unit) * unit, top = floorDivide (area.getY(), unit) * unit;
    const auto right = -floorDivide (-area.getRight(), unit) * unit, bottom = -floorDivide (-area.getBottom(), unit) * unit;
    return juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
}
} // namespace

GlowGroupPicture::GlowGroupPicture (const std::vector<Source>& sources, juce::Point<int> origin)
{
    int finest = 0;
    for (const auto& source : sources)
    {
        region = region.getUnion (source.mask->getReach() + source.offset);
        finest = finest == 0 ? source.mask->getReduction() : juce::jmin (finest, source.mask->getReduction());
    }
    if (region.isEmpty())
        return;

    // the reductions are powers of two, so the finest divides every other
    if (finest > 1)
        composeReduced (sources, origin, finest);
    else
        compose (sources);
}

void GlowGroupPicture::compose (const std::vector<Source>& sources)
{
    struct Blending
    {
        ShadowMask::RowBlender blender;
        juce::Point<int> offset;
        juce::Rectangle<int> area;   // what it lights, in the picture's pixels
    };
    std::vector<Blending> blending;
    for (const auto& source : sources)
    {
        ShadowMask::RowBlender blender (*source.mask, region - source.offset, source.colour);
        const auto area = blender.getRegion() + source.offset;
        if (! area.isEmpty())
            blending.push_back ({ std::move (blender), source.offset, area });
    }

    // A line that reads the same mask rows as the one before it (the long sides of tall shapes)
    // shows that line's row.
    std::vector<juce::uint64> keys, lastKeys;
    juce::Range<int> lastColumns;
    rowOf.assign ((size_t) region.getHeight(), -1);
    for (int y = region.getY(); y < region.getBottom(); ++y)
    {
        keys.clear();
        juce::Range<int> columns;
        for (const auto& b : blending)
        {
            const auto covers = y >= b.area.getY() && y < b.area.getBottom();
            keys.push_back (covers ? b.blender.rowKey (y - b.offset.y) : ~(juce::uint64) 0);
            if (covers)
                columns = columns.isEmpty() ? b.area.getHorizontalRange() : columns.getUnionWith (b.area.getHorizontalRange());
        }
        if (columns.isEmpty())
            continue;
        if (! rows.empty() && keys == lastKeys && columns == lastColumns)
        {
            rowOf[(size_t) (y - region.getY())] = (int) rows.size() - 1;
            continue;
        }

        Row made { columns, std::vector<juce::uint32> ((size_t) columns.getLength(), 0u) };
        for (auto& b : blending)
            if (y >= b.area.getY() && y < b.area.getBottom())
                b.blender.blend (y - b.offset.y, b.area.getX() - b.offset.x, b.area.getRight() - b.offset.x,
                                 made.pixels.data() + (b.area.getX() - columns.getStart()));
        bytes += made.pixels.size() * sizeof (juce::uint32);
        rows.push_back (std::move (made));
        rowOf[(size_t) (y - region.getY())] = (int) rows.size() - 1;
        std::swap (keys, lastKeys);
        lastColumns = columns;
    }
    bytes += rowOf.size() * sizeof (int);
}

void GlowGroupPicture::composeReduced (const std::vector<Source>& sources, juce::Point<int> origin, int unitToUse)
{
    // blocks on the grid the sources' offsets sit on
    unit = unitToUse;
    const auto blocks = alignedTo (region - origin, unit) + origin;
    const juce::Rectangle<int> units { blocks.getX() / unit, blocks.getY() / unit, blocks.getWidth() / unit, blocks.getHeight() / unit };
    reduced = juce::Image (juce::Image::ARGB, units.getWidth(), units.getHeight(), true, juce::SoftwareImageType());
    reducedOrigin = blocks.getPosition();
    bytes = (size_t) (units.getWidth() * units.getHeight()) * sizeof (juce::uint32);

    juce::Image::BitmapData pixels (reduced, juce::Image::BitmapData::readWrite);
    for (const auto& source : sources)
    {
        // in units, from the first block to the mask's origin
        const auto shift = (source.offset - blocks.getPosition()) / unit;
        ShadowMask::RowBlender blender (*source.mask, juce::Rectangle<int> (units.getWidth(), units.getHeight()) - shift, source.colour, unit);
        const auto area = blender.getRegion() + shift;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            blender.blend (y - shift.y, reinterpret_cast<juce::uint32*> (pixels.getPixelPointer (area.getX(), y)));
    }
}

void GlowGroupPicture::startRows (juce::Rectangle<int> part)
{
    upscaled = part.getIntersection (region);
    if (reduced.isValid() && ! upscaled.isEmpty())
        upscaler.emplace (reduced, unit, reducedOrigin, upscaled);
    else
        upscaler.reset();
}

juce::Range<int> GlowGroupPicture::row (int y, int first, int end, juce::uint32* out)
{
    if (reduced.isValid())
    {
        const auto columns = juce::Range<int> (first, end).getIntersectionWith (upscaled.getHorizontalRange());
        if (! upscaler.has_value() || columns.isEmpty() || y < upscaled.getY() || y >= upscaled.getBottom())
            return {};
        upscaler->row (y, columns.getStart(), columns.getEnd(), out + (columns.getStart() - first));
        return columns;
    }

    if (y < region.getY() || y >= region.getBottom())
        return {};
    const auto index = rowOf[(size_t) (y - region.getY())];
    if (index < 0)
        return {};
    const auto& made = rows[(size_t) index];
    const auto columns = made.columns.getIntersectionWith ({ first, end });
    if (! columns.isEmpty())
        std::memcpy (out + (columns.getStart() - first), made.pixels.data() + (columns.getStart() - made.columns.getStart()),
                     (size_t) columns.getLength() * sizeof (juce::uint32));
    return columns;
}
