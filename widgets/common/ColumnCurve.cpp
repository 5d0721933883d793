#include "widgets/common/ColumnCurve.h"
#include "canvas/kit/layers/LayerBlit.h"
#include "canvas/kit/layers/PixelBlend.h"
#include "canvas/kit/layers/PixelGrid.h"
#include "widgets/common/SpanWidening.h"

namespace
{
constexpr int slicesPerPixel = 8;
constexpr int fillBlockWidth = 8;       // columns a row of the fill's bodies skips at once where none has begun
constexpr int groupWidth = 8;       // columns written together, as one step of the pixel blends
constexpr float flatness = 0.05f;   // the most a flattened quadratic strays from it, in g's units
constexpr auto farAway = std::numeric_limits<float>::max();
constexpr auto noBody = std::numeric_limits<int>::max();
constexpr float farOff = 1.0e6f;   // heights beyond this (in pixels) are taken as this

juce::uint32 opacityFor (float coverage) noexcept
{
    return (juce::uint32) juce::jlimit (0, 256, (int) (coverage * 256.0f + 0.5f));
}

/** The opacities (0..256) of rows first to first + count - 1 of eight columns, eight a row: each
    column's mean cover of the row by its slices' spans (slice s of column i from tops[s * 8 + i]
    to bottoms[s * 8 + i]). */
VECTOR_CLONES
void coverEightColumns (juce::uint32* __restrict opacities, const float* __restrict tops, const float* __restrict bottoms, int first,
                        int count) noexcept
{
    for (int row = 0; row < count; ++row, opacities += groupWidth)
    {
        const auto y = (float) (first + row);
        float cover[groupWidth] = {};
        for (int s = 0; s < slicesPerPixel; ++s)
            for (int i = 0; i < groupWidth; ++i)
                cover[i] += std::max (0.0f, std::min (bottoms[s * groupWidth + i], y + 1.0f) - std::max (tops[s * groupWidth + i], y));
        for (int i = 0; i < groupWidth; ++i)
            opacities[i] = opacityFor (cover[i] / (float) slicesPerPixel);
    }
}
} // namespace

// Where the pixels go: straight into the renderer's target, or into a picture that is then drawn.
// Columns are written eight at a time (a group): each column's pixels are laid out in a block of
// the group's rows first, then the block is blended a row at a time. A column at a time, every
// pixel is a line of memory of its own.
struct ColumnCurve::Target
{
    float scale;
    juce::Image::BitmapData& pixels;
    juce::Point<int> origin;                        // picture pixel p lies at pixels' p - origin
    std::vector<juce::Rectangle<int>>& parts;       // where writing may go, in picture pixels
    juce::uint32 keptBits;
    juce::Range<int> columns, rows;                 // the parts' columns and rows together
    Group& group;

    juce::uint32* at (int x, int y) const noexcept
    {
        return reinterpret_cast<juce::uint32*> (pixels.getPixelPointer (x - origin.x, y - origin.y));
    }

    /** Blends colour at opacity (0..256) over the rows of column x, clipped to the parts; each
        pixel once. Columns come left to right. */
    template <typename ColourOfRow, typename OpacityOfRow>
    void writeColumn (int x, juce::Range<int> written, ColourOfRow&& colourOf, OpacityOfRow&& opacityOf)
    {
        const auto left = pixelgrid::floorDivide (x, groupWidth) * groupWidth;
        if (left != group.left)
        {
            flush();
            group.left = left;
        }
        const auto shown = written.getIntersectionWith (rows);
        makeRoom();
        for (int y = shown.getStart(); y < shown.getEnd(); ++y)
            if (const auto opacity = opacityOf (y); opacity > 0)
            {
                const auto i = (size_t) ((y - rows.getStart()) * groupWidth + (x - left));
                group.opacities[i] = opacity;
                group.colours[i] = colourOf (y);
                group.rows = group.rows.isEmpty() ? juce::Range<int> (y, y + 1) : group.rows.getUnionWith ({ y, y + 1 });
            }
    }

    /** The block of the group of columns from left on (a multiple of eight) for the rows written
        (within the target's rows): the opacities and colours of its first row, eight a row, to
        be filled. Any group before is blended first. */
    std::pair<juce::uint32*, juce::uint32*> openGroup (int left, juce::Range<int> written)
    {
        flush();
        makeRoom();
        group.left = left;
        group.rows = written;
        const auto first = (size_t) ((written.getStart() - rows.getStart()) * groupWidth);
        return { group.opacities.data() + first, group.colours.data() + first };
    }

    void makeRoom()
    {
        if (const auto size = (size_t) (rows.getLength() * groupWidth); group.opacities.size() < size)
        {
            group.opacities.resize (size, 0);
            group.colours.resize (size);
        }
    }

    /** Blends the group's columns written so far, within the parts, and clears it. */
    void flush() noexcept
    {
        if (group.rows.isEmpty())
            return;
        const auto stride = pixels.lineStride / (int) sizeof (juce::uint32);
        const juce::Range<int> groupColumns (group.left, group.left + groupWidth);
        for (const auto& part : parts)
        {
            const auto across = groupColumns.getIntersectionWith (part.getHorizontalRange());
            const auto down = group.rows.getIntersectionWith (part.getVerticalRange());
            if (across.isEmpty() || down.isEmpty())
                continue;
            const auto first = (size_t) ((down.getStart() - rows.getStart()) * groupWidth);
            if (across == groupColumns)
            {
                PixelBlend::eightColumns (at (group.left, down.getStart()), stride, group.colours.data() + first,
                                          group.opacities.data() + first, down.getLength(), keptBits);
                continue;
            }
            for (int y = down.getStart(); y < down.getEnd(); ++y)
                for (int x = across.getStart(); x < across.getEnd(); ++x)
                    if (const auto i = (size_t) ((y - rows.getStart()) * groupWidth + (x - group.left)); group.opacities[i] > 0)
                    {
                        auto* pixel = at (x, y);
                        *pixel = PixelBlend::over (PixelBlend::scaled (group.colours[i], group.opacities[i]), *pixel, keptBits);
                    }
        }
        std::fill (group.opacities.begin() + (group.rows.getStart() - rows.getStart()) * groupWidth,
                   group.opacities.begin() + (group.rows.getEnd() - rows.getStart()) * groupWidth, 0u);
        group.rows = {};
    }
};

//==============================================================================
void ColumnCurve::makeStrip (std::vector<juce::PixelARGB>& strip, const juce::ColourGradient& gradient, int length, Paint::Along along)
{
    strip.resize ((size_t) juce::jmax (length, 0));
    const auto start = along == Paint::Along::y ? gradient.point1.y : gradient.point1.x;
    const auto end = along == Paint::Along::y ? gradient.point2.y : gradient.point2.x;
    const auto span = std::abs (end - start) > 1.0e-6f ? end - start : 1.0e-6f;
    for (int i = 0; i < length; ++i)
        strip[(size_t) i] = gradient.getColourAtPosition (juce::jlimit (0.0, 1.0, (double) (((float) i + 0.5f - start) / span))).getPixelARGB();
}

//==============================================================================
void ColumnCurve::traceCurve (const std::vector<juce::Point<float>>& points)
{
    ++traces;
    polyline.clear();
    if (points.size() < 2)
        return;

    // each quadratic in as many straight pieces as keep it within the flatness
    auto start = points.front();
    polyline.push_back (start);
    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        const auto control = points[i];
        const auto end = (points[i] + points[i + 1]) * 0.5f;
        const auto bend = (start - control * 2.0f + end).getDistanceFromOrigin();
        const auto pieces = std::isfinite (bend) ? juce::jlimit (1, 64, (int) std::ceil (std::sqrt (juce::jmin (bend, 1.0e6f) / (8.0f * flatness)))) : 1;
        for (int piece = 1; piece <= pieces; ++piece)
        {
            const auto t = (float) piece / (float) pieces;
            polyline.push_back (start * ((1.0f - t) * (1.0f - t)) + control * (2.0f * t * (1.0f - t)) + end * (t * t));
        }
        start = end;
    }
    polyline.push_back (points.back());
    keepFinite();
}

void ColumnCurve::traceLines (const std::vector<juce::Point<float>>& points)
{
    ++traces;
    polyline = points;
    keepFinite();
}

void ColumnCurve::keepFinite()
{
    // a point that is not a number is left out, and one far off brought in
    polyline.erase (std::remove_if (polyline.begin(), polyline.end(), [] (auto p) { return ! std::isfinite (p.x) || std::isnan (p.y); }),
                    polyline.end());
    for (auto& point : polyline)
        point.y = juce::jlimit (-farOff, farOff, point.y);
    if (polyline.size() < 2)
        polyline.clear();
}

//==============================================================================
void ColumnCurve::addHeight (int slice, float y)
{
    const auto i = slice - firstSlice;
    if (i < 0 || i >= (int) tops.size())
        return;
    tops[(size_t) i] = juce::jmin (tops[(size_t) i], y);
    bottoms[(size_t) i] = juce::jmax (bottoms[(size_t) i], y);
}

void ColumnCurve::slice (const Target& target)
{
    // a fill and a stroke of one curve share its slices
    const SliceKey key { traces, target.scale, target.columns };
    if (key == slicedFor)
        return;
    slicedFor = key;

    // slices over the curve's x range, cut to the columns shown and one more on each side
    const auto toSlices = target.scale * (float) slicesPerPixel;
    const auto from = juce::jmax ((int) std::floor (polyline.front().x * toSlices), (target.columns.getStart() - 1) * slicesPerPixel);
    const auto to = juce::jmin ((int) std::ceil (polyline.back().x * toSlices), (target.columns.getEnd() + 1) * slicesPerPixel);
    firstSlice = from;
    tops.assign ((size_t) juce::jmax (0, to - from), farAway);
    bottoms.assign (tops.size(), -farAway);
    if (tops.empty())
        return;

    // each slice holds the curve's height at its middle, and the turns and ends of the curve
    // that fall in it: heights across a whole slice would widen a steep stroke
    const auto at = [&] (size_t i) { return juce::Point<float> (polyline[i].x * toSlices, polyline[i].y * target.scale); };
    auto previous = at (0);
    addHeight ((int) std::floor (previous.x), previous.y);
    for (size_t i = 1; i < polyline.size(); ++i)
    {
        const auto next = at (i);
        if (next.x <= previous.x)
        {
            addHeight ((int) std::floor (next.x), previous.y);
            addHeight ((int) std::floor (next.x), next.y);
        }
        else if (next.x >= (float) from && previous.x <= (float) to)
        {
            const auto first = juce::jmax (from, (int) std::ceil (previous.x - 0.5f));
            const auto end = juce::jmin (to, (int) std::ceil (next.x - 0.5f));
            const auto slope = (next.y - previous.y) / (next.x - previous.x);
            for (int j = first; j < end; ++j)
                addHeight (j, previous.y + slope * ((float) j + 0.5f - previous.x));
        }
        const auto turns = i + 1 == polyline.size() || (next.y - previous.y) * (polyline[i + 1].y * target.scale - next.y) <= 0.0f;
        if (turns)
            addHeight ((int) std::floor (next.x), next.y);
        previous = next;
    }
}

juce::uint32 ColumnCurve::colourAt (const Paint& paint, int column, int row, float scale) const
{
    if (paint.strip == nullptr || paint.strip->empty() || paint.along == Paint::Along::nowhere)
        return paint.colour.getNativeARGB();
    const auto unit = (int) std::floor (((float) (paint.along == Paint::Along::x ? column : row) + 0.5f) / scale);
    return (*paint.strip)[(size_t) juce::jlimit (0, (int) paint.strip->size() - 1, unit)].getNativeARGB();
}

//==============================================================================
template <typename Writer>
void ColumnCurve::drawThrough (juce::Graphics& g, juce::Range<float> rows, Writer&& write)
{
    const auto scale = juce::jmax (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const juce::Rectangle<float> curve (polyline.front().x, rows.getStart(), polyline.back().x - polyline.front().x, rows.getLength());
    const auto region = (g.getClipBounds().toFloat() * scale).getSmallestIntegerContainer()
                            .getIntersection ((curve * scale).getSmallestIntegerContainer().expanded (1));
    if (region.isEmpty())
        return;

    parts.clear();
    if (auto landing = LayerBlit::landing (g, region, region.getPosition().toFloat() / scale, scale))
    {
        if (landing->clip == nullptr || landing->area.isEmpty())
            return;
        juce::Image::BitmapData pixels (landing->device, landing->area.getX(), landing->area.getY(), landing->area.getWidth(),
                                        landing->area.getHeight(), juce::Image::BitmapData::readWrite);
        if (pixels.pixelStride == 4)
        {
            juce::Rectangle<int> shown;
            for (const auto& rectangle : *landing->clip)
                if (const auto part = rectangle.getIntersection (landing->area); ! part.isEmpty())
                {
                    parts.push_back (part - landing->shift);
                    shown = shown.isEmpty() ? parts.back() : shown.getUnion (parts.back());
                }
            if (parts.empty())
                return;
            Target target { scale, pixels, landing->area.getPosition() - landing->shift, parts, landing->keptBits,
                            shown.getHorizontalRange(), shown.getVerticalRange(), group };
            write (target);
            target.flush();
            return;
        }
    }

    // anything else: the curve into a picture of the region, drawn through the Graphics
    juce::Image picture (juce::Image::ARGB, region.getWidth(), region.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
        parts.push_back (region);
        Target target { scale, pixels, region.getPosition(), parts, 0, region.getHorizontalRange(), region.getVerticalRange(), group };
        write (target);
        target.flush();
    }
    LayerBlit::draw (g, picture, region.getPosition().toFloat() / scale, scale);
}

void ColumnCurve::stroke (juce::Graphics& g, float lineWidth, const Paint& paint)
{
    if (polyline.size() < 2 || lineWidth <= 0.0f)
        return;
    auto top = farAway, bottom = -farAway;
    for (const auto& point : polyline)
    {
        top = juce::jmin (top, point.y);
        bottom = juce::jmax (bottom, point.y);
    }
    drawThrough (g, { top - lineWidth, bottom + lineWidth }, [&] (Target& target) { writeStroke (target, lineWidth * target.scale / 2.0f, paint); });
}

void ColumnCurve::fillUnder (juce::Graphics& g, float bottom, const Paint& paint)
{
    if (polyline.size() < 2)
        return;
    auto top = bottom;
    for (const auto& point : polyline)
        top = juce::jmin (top, point.y);
    drawThrough (g, { top, bottom }, [&] (Target& target) { writeFill (target, bottom * target.scale, paint); });
}

void ColumnCurve::coverRows (const float* spanTopsOf, const float* spanBottomsOf, int spans, juce::Range<int> rows)
{
    // each span adds its part rows at its ends and a step of one over the rows between
    const auto length = rows.getLength();
    coverage.assign ((size_t) length + 1, 0.0f);
    steps.assign ((size_t) length + 1, 0.0f);
    for (int s = 0; s < spans; ++s)
    {
        const auto a = juce::jlimit (0.0f, (float) length, spanTopsOf[s] - (float) rows.getStart());
        const auto b = juce::jlimit (0.0f, (float) length, spanBottomsOf[s] - (float) rows.getStart());
        if (a >= b)
            continue;
        const auto first = (int) a, last = (int) b;
        if (first == last)
        {
            coverage[(size_t) first] += b - a;
            continue;
        }
        coverage[(size_t) first] += (float) (first + 1) - a;
        steps[(size_t) first + 1] += 1.0f;
        steps[(size_t) last] -= 1.0f;
        coverage[(size_t) last] += b - (float) last;
    }
    auto whole = 0.0f;
    for (int y = 0; y < length; ++y)
    {
        whole += steps[(size_t) y];
        coverage[(size_t) y] += whole;
    }
}

//==============================================================================
void ColumnCurve::writeStroke (Target& target, float radius, const Paint& paint)
{
    slice (target);
    const auto count = (int) tops.size();

    // each slice's span: the curve in the slices the pen reaches from it, widened by the pen's
    // reach down at that distance (a round pen); slices past the curve's ends stay empty
    const auto reach = (int) std::floor (radius * (float) slicesPerPixel);
    std::array<float, 64> halves {};
    const auto reachUsed = juce::jmin (reach, (int) halves.size() - 1);
    for (int d = 0; d <= reachUsed; ++d)
    {
        const auto across = (float) d / (float) slicesPerPixel;
        halves[(size_t) d] = std::sqrt (juce::jmax (0.0f, radius * radius - across * across));
    }
    // a pass per distance, across all slices at once
    spanTops.assign ((size_t) count, farAway);
    spanBottoms.assign ((size_t) count, -farAway);
    for (int d = -reachUsed; d <= reachUsed; ++d)
    {
        const auto half = halves[(size_t) std::abs (d)];
        const auto begin = juce::jmax (0, -d), end = juce::jmin (count, count - d);
        SpanWidening::widen (spanTops.data() + begin, spanBottoms.data() + begin, tops.data() + begin + d, bottoms.data() + begin + d, end - begin, half);
    }
    for (int i = 0; i < count; ++i)
        if (tops[(size_t) i] > bottoms[(size_t) i])
        {
            spanTops[(size_t) i] = farAway;
            spanBottoms[(size_t) i] = -farAway;
        }

    // eight columns at a time, a row at a time: each column's mean of its slices' overlap with the row
    static_assert (slicesPerPixel == 8 && groupWidth == 8);
    const auto firstColumn = juce::jmax (target.columns.getStart(), pixelgrid::floorDivide (firstSlice, slicesPerPixel));
    const auto endColumn = juce::jmin (target.columns.getEnd(), pixelgrid::floorDivide (firstSlice + count + slicesPerPixel - 1, slicesPerPixel));
    for (int left = pixelgrid::floorDivide (firstColumn, groupWidth) * groupWidth; left < endColumn; left += groupWidth)
    {
        // the group's slices turned to slice by column, empty outside the curve and the columns shown
        auto outerTop = farAway, outerBottom = -farAway;
        for (int i = 0; i < groupWidth; ++i)
            for (int s = 0; s < slicesPerPixel; ++s)
            {
                const auto x = left + i, slice = x * slicesPerPixel + s - firstSlice;
                const auto inside = x >= firstColumn && x < endColumn && slice >= 0 && slice < count;
                const auto top = inside ? spanTops[(size_t) slice] : farAway, bottom = inside ? spanBottoms[(size_t) slice] : -farAway;
                groupTops[(size_t) (s * groupWidth + i)] = top;
                groupBottoms[(size_t) (s * groupWidth + i)] = bottom;
                if (top <= bottom)
                {
                    outerTop = juce::jmin (outerTop, top);
                    outerBottom = juce::jmax (outerBottom, bottom);
                }
            }
        if (outerTop > outerBottom)
            continue;
        const auto rows = juce::Range<int> ((int) std::floor (outerTop), (int) std::ceil (outerBottom)).getIntersectionWith (target.rows);
        if (rows.isEmpty())
            continue;

        auto [opacities, colours] = target.openGroup (left, rows);
        coverEightColumns (opacities, groupTops.data(), groupBottoms.data(), rows.getStart(), rows.getLength());
        std::array<juce::uint32, groupWidth> columnPaint;
        for (int i = 0; i < groupWidth; ++i)
            columnPaint[(size_t) i] = colourAt (paint, left + i, rows.getStart(), target.scale);
        for (int y = rows.getStart(); y < rows.getEnd(); ++y, colours += groupWidth)
        {
            if (paint.along == Paint::Along::y)
                columnPaint.fill (colourAt (paint, left, y, target.scale));
            std::copy (columnPaint.begin(), columnPaint.end(), colours);
        }
    }
}

void ColumnCurve::writeFill (Target& target, float bottom, const Paint& paint)
{
    slice (target);
    const auto count = (int) tops.size();
    const auto firstColumn = juce::jmax (target.columns.getStart(), pixelgrid::floorDivide (firstSlice, slicesPerPixel));
    const auto endColumn = juce::jmin (target.columns.getEnd(), pixelgrid::floorDivide (firstSlice + count + slicesPerPixel - 1, slicesPerPixel));
    if (firstColumn >= endColumn)
        return;

    const auto columns = endColumn - firstColumn;
    columnColours.resize ((size_t) columns);
    for (int x = firstColumn; x < endColumn; ++x)
        columnColours[(size_t) (x - firstColumn)] = colourAt (paint, x, 0, target.scale);
    bodyTops.assign ((size_t) columns, noBody);

    // the whole rows under the curve of columns the curve crosses whole (their bodies) are blended
    // a row at a time further down; the rest a column at a time
    const auto wholeRows = (int) std::floor (bottom);
    std::array<float, slicesPerPixel> heights {};
    for (int x = firstColumn; x < endColumn; ++x)
    {
        const auto first = x * slicesPerPixel - firstSlice;
        int present = 0;
        auto highest = farAway, lowest = -farAway;
        for (int s = 0; s < slicesPerPixel; ++s)
        {
            const auto i = first + s;
            if (i < 0 || i >= count || tops[(size_t) i] > bottoms[(size_t) i])
                continue;
            const auto height = juce::jmin (bottom, (tops[(size_t) i] + bottoms[(size_t) i]) / 2.0f);
            heights[(size_t) present++] = height;
            highest = juce::jmin (highest, height);
            lowest = juce::jmax (lowest, height);
        }
        if (present == 0)
            continue;

        const auto edgeEnd = juce::jmin ((int) std::ceil (lowest), wholeRows);
        auto& bodyTop = bodyTops[(size_t) (x - firstColumn)];
        if (present == slicesPerPixel)
            bodyTop = edgeEnd;
        const auto rows = juce::Range<int> ((int) std::floor (highest), (int) std::ceil (bottom)).getIntersectionWith (target.rows);
        std::array<float, slicesPerPixel> ground;
        ground.fill (bottom);
        coverRows (heights.data(), ground.data(), present, { rows.getStart(), juce::jmax (rows.getStart(), edgeEnd) });
        const auto opacityOf = [&] (int y)
        {
            if (y >= edgeEnd)
                return opacityFor ((float) present / (float) slicesPerPixel * (juce::jmin ((float) y + 1.0f, bottom) - (float) y));
            return opacityFor (coverage[(size_t) (y - rows.getStart())] / (float) slicesPerPixel);
        };
        // with a body, its edge and a part row at the bottom; the body's rows come below
        const auto colour = columnColours[(size_t) (x - firstColumn)];
        const auto colourOf = [&] (int y) { return paint.along == Paint::Along::y ? colourAt (paint, x, y, target.scale) : colour; };
        if (bodyTop == noBody)
            target.writeColumn (x, rows, colourOf, opacityOf);
        else
        {
            target.writeColumn (x, { rows.getStart(), edgeEnd }, colourOf, opacityOf);
            target.writeColumn (x, { wholeRows, rows.getEnd() }, colourOf, opacityOf);
        }
    }

    // the bodies a row at a time, across runs of blocks of columns whose highest body reaches the
    // row (along the rows, where a column at a time each pixel is a line of memory of its own)
    const auto blocks = (columns + fillBlockWidth - 1) / fillBlockWidth;
    blockTops.resize ((size_t) blocks);
    for (int block = 0; block < blocks; ++block)
        blockTops[(size_t) block] = *std::min_element (bodyTops.begin() + block * fillBlockWidth,
                                                       bodyTops.begin() + juce::jmin (columns, (block + 1) * fillBlockWidth));

    for (const auto& part : target.parts)
    {
        for (int y = part.getY(); y < juce::jmin (part.getBottom(), wholeRows); ++y)
        {
            if (paint.along == Paint::Along::y)
                std::fill (columnColours.begin(), columnColours.end(), colourAt (paint, firstColumn, y, target.scale));
            for (int block = 0; block < blocks;)
            {
                if (blockTops[(size_t) block] > y)
                {
                    ++block;
                    continue;
                }
                auto end = block + 1;
                while (end < blocks && blockTops[(size_t) end] <= y)
                    ++end;
                const auto across = part.getHorizontalRange().getIntersectionWith (
                    { firstColumn + block * fillBlockWidth, firstColumn + juce::jmin (columns, end * fillBlockWidth) });
                block = end;
                if (across.isEmpty())
                    continue;
                const auto first = across.getStart() - firstColumn;
                PixelBlend::rowFromTops (target.at (across.getStart(), y), columnColours.data() + first, bodyTops.data() + first, y,
                                         across.getLength(), target.keptBits);
            }
        }
    }
}
