/*
 * Blends the coloured masks of one glow group into a stored picture and hands it out row by row.
 * The constructor takes the union of the masks' reach and chooses the storage: compose keeps the
 * lit spans of distinct rows, while composeReduced keeps one small image when no mask is at full
 * resolution. Afterwards row copies spans or scales the image up, whichever was made. For a
 * reduced picture startRows has to come first, as it sets up the upscaler that row uses.
 */
#include "canvas/kit/glow/GlowGroupPicture.h"
#include "canvas/kit/layers/PixelGrid.h"

#include <algorithm>
#include <cstring>

namespace
{
// Lit stretches this close stay one span: a span costs more than clearing a few pixels.
constexpr int joinedGap = 32;

/** The ranges from the left, those that overlap or lie within joinedGap of each other joined. */
void joinNear (std::vector<juce::Range<int>>& ranges, std::vector<juce::Range<int>>& into)
{
    // Sorted by start, so comparing with the last joined range is enough. The caller's vector is
    // reordered.
    std::sort (ranges.begin(), ranges.end(), [] (auto a, auto b) { return a.getStart() < b.getStart(); });
    into.clear();
    for (const auto& r : ranges)
    {
        // With the gap of 32, 0..10 and 40..50 become 0..50, but a range starting at 43 stays
        // apart. The larger end is kept, since a range can lie wholly inside the one before it.
        if (! into.empty() && r.getStart() <= into.back().getEnd() + joinedGap)
            into.back() = into.back().withEnd (juce::jmax (into.back().getEnd(), r.getEnd()));
        else
            into.push_back (r);
    }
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
    // With nothing to light no storage is made, and row returns an empty range because no line
    // lies in the region.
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
        // Sources that light nothing are dropped here, so the keys of a line below have one entry
        // per remaining source.
        if (! area.isEmpty())
            blending.push_back ({ std::move (blender), source.offset, area });
    }

    // A line that reads the same mask rows as the one before it (the long sides of tall shapes)
    // shows that line's row. A row keeps only the stretches its sources light.
    std::vector<juce::uint64> keys, lastKeys;
    std::vector<juce::Range<int>> lit, parts, lastParts;
    rowOf.assign ((size_t) region.getHeight(), -1);
    for (int y = region.getY(); y < region.getBottom(); ++y)
    {
        keys.clear();
        lit.clear();
        for (auto& b : blending)
        {
            const auto covers = y >= b.area.getY() && y < b.area.getBottom();
            // A source puts in a key even where it does not cover the line, which keeps its place
            // in the list fixed. Otherwise lines lit by different sources could compare equal.
            keys.push_back (covers ? b.blender.rowKey (y - b.offset.y) : ~(juce::uint64) 0);
            if (covers)
                for (const auto& part : b.blender.litParts (y - b.offset.y))
                    lit.push_back (part + b.offset.x);
        }
        // The line keeps its -1, and lastKeys stays as it was, still describing the last stored
        // row.
        if (lit.empty())
            continue;
        joinNear (lit, parts);
        if (! rows.empty() && keys == lastKeys && parts == lastParts)
        {
            rowOf[(size_t) (y - region.getY())] = (int) rows.size() - 1;
            continue;
        }

        const Row made { spans.size(), spans.size() + parts.size() };
        for (const auto& part : parts)
        {
            // The room comes cleared: blending needs an empty start, and the joined gaps have to
            // stay transparent.
            spans.push_back ({ part, roomFor (part.getLength()) });
        }
        for (auto& b : blending)
        {
            if (y < b.area.getY() || y >= b.area.getBottom())
                continue;
            for (auto i = made.first; i < made.end; ++i)
            {
                // A span may join parts of several sources, so a source blends just the columns
                // inside its own area. For a span from 100 to 160 and an area from 120 on, writing
                // starts 20 pixels into the span.
                const auto columns = spans[i].columns.getIntersectionWith (b.area.getHorizontalRange());
                if (! columns.isEmpty())
                    b.blender.blend (y - b.offset.y, columns.getStart() - b.offset.x, columns.getEnd() - b.offset.x,
                                     spans[i].pixels + (columns.getStart() - spans[i].columns.getStart()));
            }
        }
        rows.push_back (made);
        rowOf[(size_t) (y - region.getY())] = (int) rows.size() - 1;
        std::swap (keys, lastKeys);
        std::swap (parts, lastParts);
    }
    bytes += spans.size() * sizeof (Span) + rows.size() * sizeof (Row) + rowOf.size() * sizeof (int);
}

// Hands out pieces of a block in turn, starting a new block when the current one has too little
// left. Spans hold raw pointers into the blocks, which stay valid as the list grows because it
// moves the owners, not the arrays.
juce::uint32* GlowGroupPicture::roomFor (int count)
{
    // blocks of many rows, so that a picture is made of few allocations and nothing is moved
    constexpr size_t rowsPerBlock = 64;
    const auto wanted = (size_t) count;
    if (blocks.empty() || blockUsed + wanted > blockSize)
    {
        blockSize = juce::jmax (wanted, rowsPerBlock * (size_t) region.getWidth());
        blocks.push_back (std::make_unique<juce::uint32[]> (blockSize));   // cleared
        blockUsed = 0;
        bytes += blockSize * sizeof (juce::uint32);
    }
    auto* room = blocks.back().get() + blockUsed;
    blockUsed += wanted;
    return room;
}

void GlowGroupPicture::composeReduced (const std::vector<Source>& sources, juce::Point<int> origin, int unitToUse)
{
    // the area in whole units, on the grid the sources' offsets sit on
    unit = unitToUse;
    // Offsets are multiples of their reduction from origin, so aligning relative to it makes the
    // division for shift below exact. With unit 4, origin 5, offset 13 and a grid starting at 1,
    // the shift is 12 / 4 = 3.
    const auto grid = pixelgrid::alignedTo (region - origin, unit) + origin;
    const juce::Rectangle<int> units { grid.getX() / unit, grid.getY() / unit, grid.getWidth() / unit, grid.getHeight() / unit };
    reduced = juce::Image (juce::Image::ARGB, units.getWidth(), units.getHeight(), true, juce::SoftwareImageType());
    reducedOrigin = grid.getPosition();
    bytes = (size_t) (units.getWidth() * units.getHeight()) * sizeof (juce::uint32);

    juce::Image::BitmapData pixels (reduced, juce::Image::BitmapData::readWrite);
    for (const auto& source : sources)
    {
        // in units, from the first block to the mask's origin
        const auto shift = (source.offset - grid.getPosition()) / unit;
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

// Elements of out beyond the returned range are left unwritten, so the caller has to treat them as
// transparent rather than read them.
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
    // the spans within first .. end - 1, the gaps between them transparent
    const auto& made = rows[(size_t) index];
    const auto wanted = juce::Range<int> (first, end);
    juce::Range<int> shown;
    for (auto i = made.first; i < made.end; ++i)
    {
        const auto& span = spans[i];
        const auto columns = span.columns.getIntersectionWith (wanted);
        if (columns.isEmpty())
            continue;
        // Gaps between spans are zeroed, but not the ends. Asked for 0..100 with spans 10..20 and
        // 60..70, it copies 10..20, clears 20..60, copies 60..70 and returns 10..70.
        if (! shown.isEmpty())
            std::fill (out + (shown.getEnd() - first), out + (columns.getStart() - first), 0u);
        std::memcpy (out + (columns.getStart() - first), span.pixels + (columns.getStart() - span.columns.getStart()),
                     (size_t) columns.getLength() * sizeof (juce::uint32));
        shown = shown.isEmpty() ? columns : shown.withEnd (columns.getEnd());
    }
    return shown;
}
