/*
 * Draws an outline's shape at a reduced resolution, blurs it and blends it as a colour over rows
 * of ARGB pixels. A mask is first rendered for a region: render rasterises and blurs, and keep
 * stores the lit runs of each row with their values in 256ths of a level. sumOf adds finished
 * masks run by run into one that needs no blur. A RowBlender then reads a mask that already covers
 * its region, widens two mask rows at a time to the output's width and mixes them into each output
 * row. Coordinates are physical pixels outside, mask pixels (reduction times larger) inside.
 */
#include "canvas/kit/glow/ShadowMask.h"
#include "canvas/kit/glow/MaskBlur.h"
#include "canvas/kit/glow/PictureUpscale.h"
#include "canvas/kit/layers/VectorClones.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
using PictureUpscale::sampleAt;

// The colour (premultiplied ARGB) times alpha / 256 blended over the pixel, as JUCE's
// PixelARGB::multiplyAlpha and PixelARGB::blend do it, in a form the compiler can vectorise.
inline juce::uint32 blendTinted (juce::uint32 pixel, juce::uint32 colour, juce::uint32 alpha)
{
    // With alpha from 0 to 255 the multiplier runs from 1 to 256, so full alpha keeps the colour
    // unchanged. Two channels are worked at once, each in a 16 bit lane. An opaque colour at alpha
    // 127 gets the alpha 255 * 128 >> 8 = 127, which leaves 256 - 127 = 129 parts of the pixel.
    const auto multiplier = alpha + 1;
    const auto tintOdd = (multiplier * ((colour >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    const auto tintEven = ((multiplier * (colour & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    const auto remaining = 256 - (tintOdd >> 24);
    const auto rb = tintEven + ((((pixel & 0x00ff00ffu) * remaining) >> 8) & 0x00ff00ffu);
    const auto ag = (tintOdd >> 8) + (((((pixel >> 8) & 0x00ff00ffu) * remaining) >> 8) & 0x00ff00ffu);
    // A lane's sum may need a ninth bit. Where that bit is set, 0x100 - 1 = 0xff is or'ed in and
    // the channel becomes 255; elsewhere the 0x100 or'ed in falls to the final mask. No lane
    // borrows from its neighbour.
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
        // The rows hold 256ths of a level and the weights add up to 256, so the shift by 16
        // returns whole levels, rounded by the half added. 25600 (level 100) over 51200 (level
        // 200) at weight 64 gives 8192000 >> 16 = 125.
        const auto alpha = (upper[i] * (256 - lowerWeight) + lower[i] * lowerWeight + 0x8000) >> 16;
        out[i] = blendTinted (out[i], colour, alpha);
    }
}

// From mask pixels to physical ones, or from units to physical ones. Multiplying the position as
// well as the size keeps the edges on the coarser grid, so dividing by the same factor later is
// exact.
juce::Rectangle<int> scaled (juce::Rectangle<int> r, int factor)
{
    return { r.getX() * factor, r.getY() * factor, r.getWidth() * factor, r.getHeight() * factor };
}

// The value of a fully covered pixel in 256ths of a level, 65280, which still fits 16 bits.
constexpr juce::uint32 fullLevel = 255 << 8;

// Each value plus its counterpart, at most a full level.
VECTOR_CLONES
void addSaturated (juce::uint16* __restrict target, const juce::uint16* __restrict source, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        // Summed in 32 bits, as two full levels make 130560, which would wrap in 16 bits before
        // the limit could be applied.
        const auto sum = (juce::uint32) target[i] + (juce::uint32) source[i];
        target[i] = (juce::uint16) (sum > fullLevel ? fullLevel : sum);
    }
}

/** True when a word of values holds one that is zero. */
template <typename Value>
bool hasEmpty (juce::uint64 word)
{
    // Taking one from each value sets its top bit if it was zero; ~word drops values whose top bit
    // was set already. A borrow may also mark a value above a zero one, so the result tells
    // whether there is a zero, not where.
    constexpr auto ones = sizeof (Value) == 1 ? 0x0101010101010101ull : 0x0001000100010001ull;
    return ((word - ones) & ~word & (ones << (8 * sizeof (Value) - 1))) != 0;
}

// Empty stretches this long or shorter stay inside a run: a run costs more than a few pixels.
constexpr int bridgedGap = 16;

// Rounds up for either sign, given a positive denominator: 11 / 2 gives 6, and -5 / 2 gives -2,
// since integer division already cuts negative quotients towards zero.
int ceilDivide (int numerator, int denominator)
{
    return numerator >= 0 ? (numerator + denominator - 1) / denominator : -((-numerator) / denominator);
}

/** The first position whose sample (see PictureUpscale::sampleAt) has an index of at least m. */
int firstPositionSampling (int m, int factor)
{
    // Pixel centres are lined up, so position p samples at (p + 0.5) / factor - 0.5; solving for m
    // gives p >= factor * m + (factor - 1) / 2. With factor 4 and m = 1 that is 5.5, hence
    // position 6.
    return ceilDivide (2 * factor * m + factor - 1, 2);
}

/** The ranges of both lists, overlapping or touching ones joined, from the left. */
void mergeRanges (const std::vector<juce::Range<int>>& a, const std::vector<juce::Range<int>>& b, std::vector<juce::Range<int>>& into)
{
    into.clear();
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size())
    {
        // Takes whichever list's next range starts first, so both must be sorted by start. The
        // ranges then arrive in order and need comparing with the last one written only: 0..4 and
        // 4..9 become 0..9.
        const auto& next = j >= b.size() || (i < a.size() && a[i].getStart() <= b[j].getStart()) ? a[i++] : b[j++];
        if (! into.empty() && next.getStart() <= into.back().getEnd())
            into.back() = into.back().withEnd (juce::jmax (into.back().getEnd(), next.getEnd()));
        else
            into.push_back (next);
    }
}
} // namespace

// The smallest power of two that brings the radius below largestExactRadius in mask pixels. A
// radius of 2.5 times that limit passes 1 and 2 and stops at 4, leaving 0.625 of the limit.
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

// Only measures; the pixels come with render. reach is worked out from the members because the
// outline argument has been moved from by then, and as members are initialised in their order of
// declaration, reach has to stay declared after those it reads.
ShadowMask::ShadowMask (juce::Path outlineToUse, float scaleToUse, float radiusToUse, float spreadToUse, Precision precisionToUse)
    : outline (std::move (outlineToUse)),
      scale (scaleToUse),
      radius (radiusToUse),
      spread (spreadToUse),
      reduction (reductionFor (radiusToUse)),
      precision (precisionToUse),
      reach (reachOf (outline, scale, radius, spread))
{
}

// The outline's bounds in whole mask pixels, widened by the blur, a growing spread and one pixel
// of border, then scaled back up. The result's edges are thus multiples of the reduction, which
// render and sumOf rely on when they divide by it. A negative spread adds no margin.
juce::Rectangle<int> ShadowMask::reachOf (const juce::Path& outline, float scale, float radius, float spread)
{
    const auto reduction = reductionFor (radius);
    const auto k = (float) reduction;
    const auto margin = MaskBlur::extent (radius / k) + (int) std::ceil (juce::jmax (0.0f, spread) * scale / k) + 1;
    const auto maskReach = outline.getBoundsTransformed (juce::AffineTransform::scale (scale / k)).getSmallestIntegerContainer().expanded (margin);
    // the border mask pixels stay empty, so nothing sampled between them and beyond lights up
    return scaled (maskReach, reduction);
}

// Takes mask pixel coordinates and gives 256ths of a level. The row's runs are searched one by
// one; whatever lies in no run, or outside the kept rows, is zero.
int ShadowMask::valueAt (int x, int y) const noexcept
{
    x -= pixelsOrigin.x;
    y -= pixelsOrigin.y;
    if (! juce::isPositiveAndBelow (y, pixels.height))
        return 0;
    for (auto run = runStarts[(size_t) y]; run < runStarts[(size_t) y + 1]; ++run)
        if (runs[(size_t) run].contains (x))
            return *valuesOf (run, x);
    return 0;
}

// Whatever lies beyond the reach is known to be empty, so only the part within it has to be
// rendered. A region wholly outside is covered even before the first render.
bool ShadowMask::covers (juce::Rectangle<int> region) const
{
    const auto wanted = region.getIntersection (reach);
    return wanted.isEmpty() || (pixels.isValid() && covered.contains (wanted));
}

// The mask pixels read for a region, which must not be empty. Each position reads its index and
// the one after, and the right edge is exclusive, hence the + 2. At factor 4, positions 0 to 7
// have indices -1 to 1 and read the mask pixels -1 to 2.
juce::Rectangle<int> ShadowMask::samplesFor (juce::Rectangle<int> region, int factor)
{
    const auto first = sampleAt (region.getX(), factor).index;
    const auto top = sampleAt (region.getY(), factor).index;
    return juce::Rectangle<int>::leftTopRightBottom (first, top, sampleAt (region.getRight() - 1, factor).index + 2,
                                                     sampleAt (region.getBottom() - 1, factor).index + 2);
}

// Makes the mask's values for at least the region, given in physical pixels. What was covered
// before is rendered again together with the new part, so covered stays a single rectangle. The
// work is done even if the region was covered already; covers answers that beforehand.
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
    // Where the area is cut short of the reach, its outer band lacks the coverage from beyond it
    // and blurs to wrong values. That is why covered records the region alone, not all of the area
    // kept.
    const auto area = samplesFor (region, reduction).expanded (MaskBlur::extent (blurRadius)).getIntersection (maskReach);

    juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics mg (mask);
        const auto transform = juce::AffineTransform::scale (scale / k).translated (-(float) area.getX(), -(float) area.getY());
        // A stroke lies half on each side of the outline, so twice the spread reaches the spread
        // outwards (or inwards when shrinking). It is in the outline's units, and the transform
        // scales it along with the shape.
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
            // Held at zero because edge pixels are partly covered: 128 less a band of 200 would be
            // stored as 184 in a byte, a bright speck on the edge.
            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                {
                    auto* value = maskPixels.getPixelPointer (x, y);
                    *value = (juce::uint8) juce::jmax (0, *value - *bandPixels.getPixelPointer (x, y));
                }
        }
    }

    if (precision == Precision::fine)
    {
        std::vector<juce::uint16> blurred;
        MaskBlur::applyFine (mask, blurRadius, blurred);
        keep (blurred.data(), (size_t) area.getWidth(), area.getWidth(), area.getHeight());
    }
    else
    {
        MaskBlur::apply (mask, blurRadius);
        const juce::Image::BitmapData levels (mask, juce::Image::BitmapData::readOnly);
        // The image's rows may be padded, so its own line stride is passed; the fine values above
        // lie packed at the area's width.
        keep (levels.data, (size_t) levels.lineStride, area.getWidth(), area.getHeight());
    }
    pixelsOrigin = area.getPosition();
    covered = region;
}

// Stores a blurred picture as runs: runStarts gives each row's first run, runValues each run's
// first value in pixels.values. lineStride counts values. Two passes are made, the first to find
// the runs and their total length, the second to copy them into storage of the right size.
template <typename Value>
void ShadowMask::keep (const Value* rows, size_t lineStride, int width, int height)
{
    // whole levels (bytes) become 256ths of a level
    constexpr auto shift = sizeof (Value) == 1 ? 8 : 0;
    constexpr int perWord = (int) (sizeof (juce::uint64) / sizeof (Value));

    // each row's runs that are not empty (short gaps bridged)
    runs.clear();
    runStarts.assign ((size_t) height + 1, 0);
    size_t kept = 0;
    for (int y = 0; y < height; ++y)
    {
        runStarts[(size_t) y] = (int) runs.size();
        const auto* line = rows + (size_t) y * lineStride;
        // a word of pixels at a time while none (or each) is lit, then one at a time
        const auto nextLit = [line, width] (int x)
        {
            juce::uint64 word = 0;
            // The word is read only while it lies wholly within the row, and through memcpy as the
            // pixels need not be aligned for 64 bits. The loop below handles the rest of the row
            // and finds the exact pixel in a word that is partly lit.
            while (x + perWord <= width && (std::memcpy (&word, line + x, sizeof (word)), word == 0))
                x += perWord;
            while (x < width && line[x] == 0)
                ++x;
            return x;
        };
        const auto nextEmpty = [line, width] (int x)
        {
            juce::uint64 word = 0;
            while (x + perWord <= width && (std::memcpy (&word, line + x, sizeof (word)), ! hasEmpty<Value> (word)))
                x += perWord;
            while (x < width && line[x] != 0)
                ++x;
            return x;
        };
        for (auto x = nextLit (0); x < width;)
        {
            const auto start = x;
            // The run grows over gaps of up to bridgedGap pixels, whose zeros are stored with it.
            // With 10..20, 30..35 and 60..70 lit, the gap of 10 is bridged and that of 25 is not:
            // the run is 10..35, and x is left at 60 to start the next.
            auto end = x + 1;
            for (x = nextLit (end); x < width && x - end <= bridgedGap; x = nextLit (end))
                end = x = nextEmpty (x);
            runs.push_back ({ start, end });
        }
        for (auto run = (size_t) runStarts[(size_t) y]; run < runs.size(); ++run)
            kept += (size_t) runs[run].getLength();
    }
    // One entry beyond the last row, so that a row's runs always end at runStarts[y + 1], the last
    // row's too.
    runStarts.back() = (int) runs.size();

    // the runs' values alone (a long thin shape's mask is mostly empty)
    pixels.width = width;
    pixels.height = height;
    pixels.values.resize (kept);
    runValues.resize (runs.size());
    size_t start = 0;
    for (int y = 0; y < height; ++y)
    {
        const auto* line = rows + (size_t) y * lineStride;
        for (auto run = runStarts[(size_t) y]; run < runStarts[(size_t) y + 1]; ++run)
        {
            const auto& r = runs[(size_t) run];
            runValues[(size_t) run] = start;
            std::transform (line + r.getStart(), line + r.getEnd(), pixels.values.data() + start,
                            [] (Value value) { return (juce::uint16) (value << shift); });
            start += (size_t) r.getLength();
        }
    }

    // The equal rows found before belonged to the old values. Left empty, the list makes rowKey
    // tell rows apart by their number until findEqualRows is called again.
    firstEqualRow.clear();
}

// Gives each row the number of the first in its stretch of equal rows, so that rowKey can tell
// output rows that look the same. Only the row directly above is compared: rows A A B A give 0 0 2
// 3. Neighbouring rows without runs count as equal.
void ShadowMask::findEqualRows()
{
    firstEqualRow.clear();
    for (int y = 0; y < pixels.height; ++y)
    {
        const auto first = (size_t) runStarts[(size_t) y], end = (size_t) runStarts[(size_t) y + 1];
        const auto count = end - first;
        const auto same = y > 0 && count == first - (size_t) runStarts[(size_t) y - 1]
                          && std::equal (runs.begin() + (long) first, runs.begin() + (long) end, runs.begin() + (long) (first - count))
                          && std::all_of (runs.begin() + (long) first, runs.begin() + (long) end, [&] (const juce::Range<int>& r)
                                          {
                                              // The run's index comes from its address within
                                              // runs. As both rows have the same number of runs,
                                              // its counterpart above is count places earlier.
                                              const auto run = (int) (&r - runs.data());
                                              return std::equal (valuesOf (run, r.getStart()), valuesOf (run, r.getStart()) + r.getLength(),
                                                                 valuesOf (run - (int) count, r.getStart()));
                                          });
        firstEqualRow.push_back (same ? firstEqualRow.back() : y);
    }
}

// Adds masks moved by their offsets, without blurring. The parts must share one reduction and be
// moved by multiples of it, or their pixels would not line up: at reduction 4 an offset of 8 is
// two mask pixels, one of 6 falls between them. Each part must be rendered over its whole reach.
// No parts give an empty mask.
ShadowMask ShadowMask::sumOf (const std::vector<Placed>& parts)
{
    ShadowMask sum;
    if (parts.empty())
        return sum;

    const auto& first = *parts.front().mask;
    sum.scale = first.scale;
    sum.radius = first.radius;
    sum.spread = first.spread;
    sum.reduction = first.reduction;
    const auto k = sum.reduction;
    for (const auto& part : parts)
    {
        jassert (part.mask->reduction == k && part.offset.x % k == 0 && part.offset.y % k == 0 && part.mask->covers (part.mask->reach));
        sum.reach = sum.reach.getUnion (part.mask->reach + part.offset);
    }
    if (sum.reach.isEmpty())
        return sum;

    const juce::Rectangle<int> area { sum.reach.getX() / k, sum.reach.getY() / k, sum.reach.getWidth() / k, sum.reach.getHeight() / k };
    sum.precision = first.precision;
    // Row by row, the parts' runs joined as keep joins the runs of their sum (the values are
    // never negative, so the sum is lit where any part is), each part's values added into them:
    // nothing is made between the runs.
    struct Piece
    {
        juce::Range<int> columns;   // in the sum's pixels
        const juce::uint16* values;
    };
    std::vector<Piece> pieces;
    std::vector<juce::Point<int>> origins;   // each part's pixels in the sum's
    // A hint for reserving only: overlapping runs need less room, bridged gaps more.
    size_t expected = 0;
    for (const auto& part : parts)
    {
        origins.push_back (part.mask->pixelsOrigin + part.offset / k - area.getPosition());
        expected += part.mask->pixels.values.size();
    }
    sum.pixels.width = area.getWidth();
    sum.pixels.height = area.getHeight();
    sum.pixels.values.reserve (expected);
    sum.runStarts.assign ((size_t) area.getHeight() + 1, 0);
    for (int y = 0; y < area.getHeight(); ++y)
    {
        sum.runStarts[(size_t) y] = (int) sum.runs.size();
        pieces.clear();
        for (size_t i = 0; i < parts.size(); ++i)
        {
            const auto& mask = *parts[i].mask;
            const auto row = y - origins[i].y;
            if (! juce::isPositiveAndBelow (row, mask.pixels.height))
                continue;
            for (auto run = mask.runStarts[(size_t) row]; run < mask.runStarts[(size_t) row + 1]; ++run)
            {
                const auto& r = mask.runs[(size_t) run];
                pieces.push_back ({ r + origins[i].x, mask.valuesOf (run, r.getStart()) });
            }
        }
        // In order from the left, the pieces can be joined by looking at the last run only, and
        // found again below by a cursor that never goes back.
        std::sort (pieces.begin(), pieces.end(), [] (const Piece& a, const Piece& b) { return a.columns.getStart() < b.columns.getStart(); });

        const auto firstRun = sum.runs.size();
        for (const auto& piece : pieces)
        {
            // Comparing with firstRun keeps a piece from joining the last run of the row above.
            // The larger end is taken because a piece may end inside one before it. 10..20, 30..40
            // and 70..80 become 10..40 and 70..80.
            if (sum.runs.size() > firstRun && piece.columns.getStart() - sum.runs.back().getEnd() <= bridgedGap)
                sum.runs.back() = sum.runs.back().withEnd (juce::jmax (sum.runs.back().getEnd(), piece.columns.getEnd()));
            else
                sum.runs.push_back (piece.columns);
        }
        auto run = firstRun;
        for (auto r = firstRun; r < sum.runs.size(); ++r)
        {
            sum.runValues.push_back (sum.pixels.values.size());
            // Zeros to add to, which also fill the bridged gaps. All of the row's runs get their
            // room before any piece is added, as resizing may move the values.
            sum.pixels.values.resize (sum.pixels.values.size() + (size_t) sum.runs[r].getLength(), 0);
        }
        for (const auto& piece : pieces)
        {
            // The joining above put each piece wholly inside one run, so the search ends at the
            // run that holds its start.
            while (! sum.runs[run].contains (piece.columns.getStart()))
                ++run;
            addSaturated (sum.pixels.values.data() + sum.runValues[run] + (size_t) (piece.columns.getStart() - sum.runs[run].getStart()),
                          piece.values, (size_t) piece.columns.getLength());
        }
    }
    sum.runStarts.back() = (int) sum.runs.size();
    sum.findEqualRows();
    sum.pixelsOrigin = area.getPosition();
    // The sum is complete at once and has no outline of its own, so it counts as covered
    // everywhere and is not meant to be rendered again.
    sum.covered = sum.reach;
    return sum;
}

// Prepares blending into pixels of unit physical pixels each; the region is in those units. The
// mask's reduction must be a multiple of the unit, so that a mask of reduction 8 drawn in units of
// 2 is widened by 4. The row numbers start at the lowest int, which stands for no row prepared
// yet.
ShadowMask::RowBlender::RowBlender (const ShadowMask& maskToBlend, juce::Rectangle<int> regionToBlend, juce::Colour colour, int unitToUse)
    : mask (maskToBlend),
      unit (unitToUse),
      reduction (maskToBlend.reduction / unitToUse),
      colour32 (colour.getPixelARGB().getNativeARGB()),
      upperRow (std::numeric_limits<int>::min()),
      preparedRow (std::numeric_limits<int>::min())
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

    samples = samplesFor (region, reduction);
    const auto width = (size_t) region.getWidth();
    columnIndex.resize (width);
    columnWeight.resize (width);
    // Every row samples its columns alike, so the indices and weights are worked out once. Indices
    // count from the left of samples, which reaches far enough right for index + 1 to be read too.
    for (size_t i = 0; i < width; ++i)
    {
        const auto sample = sampleAt (region.getX() + (int) i, reduction);
        columnIndex[i] = (juce::uint32) (sample.index - samples.getX());
        columnWeight[i] = (juce::uint32) sample.weight;
    }

    // a mask row as the region's samples read it; samples beyond the pixels are empty
    padded.assign ((size_t) samples.getWidth(), 0);
    upper.values.assign (width, 0);
    lower.values.assign (width, 0);
}

// Spreads one mask row over the region's columns and notes in row.parts where it may be lit. Only
// the parts written last time are cleared, so the cost follows the lit width; values outside the
// parts are zero.
void ShadowMask::RowBlender::widen (int maskRow, WideRow& row)
{
    for (const auto& part : row.parts)
        std::fill (row.values.begin() + part.getStart(), row.values.begin() + part.getEnd(), 0u);
    row.parts.clear();

    const auto y = maskRow - mask.pixelsOrigin.y;
    if (! juce::isPositiveAndBelow (y, mask.pixels.height))
        return;

    // the region's columns that sample a run of the row, in the row's values
    const auto regionColumns = juce::Range<int> (0, region.getWidth());
    for (auto run = mask.runStarts[(size_t) y]; run < mask.runStarts[(size_t) y + 1]; ++run)
    {
        const auto& r = mask.runs[(size_t) run];
        const auto first = mask.pixelsOrigin.x + r.getStart(), end = mask.pixelsOrigin.x + r.getEnd();
        // A column is touched if its index or the next lies in the run, hence the start at first -
        // 1. At reduction 4 a run of mask pixel 2 alone reaches columns 6 to 13.
        const auto columns = juce::Range<int> (firstPositionSampling (first - 1, reduction), firstPositionSampling (end, reduction))
                                 .getIntersectionWith (regionColumns + region.getX()) - region.getX();
        if (columns.isEmpty())
            continue;

        // the run's samples (padded stays empty beyond the pixels and outside the runs)
        const auto sampleFirst = juce::jmax (0, first - samples.getX()), sampleEnd = juce::jmin (samples.getWidth(), end - samples.getX());
        // The end is taken as one past the run's last value, since the column after it no longer
        // belongs to the run.
        if (sampleFirst < sampleEnd)
            std::copy (mask.valuesOf (run, sampleFirst + samples.getX() - mask.pixelsOrigin.x),
                       mask.valuesOf (run, sampleEnd - 1 + samples.getX() - mask.pixelsOrigin.x) + 1, padded.begin() + sampleFirst);

        if (! row.parts.empty() && columns.getStart() <= row.parts.back().getEnd())
            row.parts.back() = row.parts.back().getUnionWith (columns);
        else
            row.parts.push_back (columns);
    }

    auto* __restrict values = row.values.data();
    const auto* __restrict samplesRead = padded.data();
    const auto* __restrict index = columnIndex.data();
    const auto* __restrict weight = columnWeight.data();
    // Each column mixes its two neighbouring samples: 25600 and 51200 at weight 64 give 32000,
    // which is level 125.
    for (const auto& part : row.parts)
    {
        const auto first = (size_t) part.getStart(), end = (size_t) part.getEnd();
        if (reduction == 1)
        {
            // every pixel samples its own mask pixel alone
            std::copy (samplesRead + first, samplesRead + end, values + first);
            continue;
        }
        // whole levels mix exactly; 256ths round to the nearest
        for (auto i = first; i < end; ++i)
            values[i] = (samplesRead[index[i]] * (256 - weight[i]) + samplesRead[index[i] + 1] * weight[i] + 128) >> 8;
    }

    // padded back to empty for the next row
    for (auto run = mask.runStarts[(size_t) y]; run < mask.runStarts[(size_t) y + 1]; ++run)
    {
        const auto& r = mask.runs[(size_t) run];
        const auto sampleFirst = juce::jmax (0, mask.pixelsOrigin.x + r.getStart() - samples.getX());
        const auto sampleEnd = juce::jmin (samples.getWidth(), mask.pixelsOrigin.x + r.getEnd() - samples.getX());
        if (sampleFirst < sampleEnd)
            std::fill (padded.begin() + sampleFirst, padded.begin() + sampleEnd, (juce::uint32) 0);
    }
}

void ShadowMask::RowBlender::prepareMaskRows (int index)
{
    // rows of a wide blur share their two mask rows, so each mask row is widened once
    if (index == upperRow)
        return;
    // One mask row further down, the old lower row is the new upper one and only one row is
    // widened. Rows asked for from top to bottom cost least; any other order works but widens two.
    if (index == upperRow + 1)
    {
        std::swap (upper, lower);
        widen (index + 1, lower);
    }
    else
    {
        widen (index, upper);
        widen (index + 1, lower);
    }
    upperRow = index;
    mergeRanges (upper.parts, lower.parts, lit);
}

// litParts and blend both come here, so asking for a row's parts and then blending it prepares it
// once. The weight changes from row to row even while the mask rows stay the same.
void ShadowMask::RowBlender::prepareRows (int y)
{
    if (y == preparedRow)
        return;
    preparedRow = y;
    const auto sample = sampleAt (y, reduction);
    lowerWeight = (juce::uint32) sample.weight;
    prepareMaskRows (sample.index);
}

// Rows of this blender with equal keys blend alike, so one's result can serve for the other. The
// key packs the upper mask row, the lower one and the weight; 0 stands for a row beyond the
// pixels, others are their first equal row plus one. Equal rows that are not neighbours get
// different keys, which only misses a chance to share. Nothing is prepared here.
juce::uint64 ShadowMask::RowBlender::rowKey (int y) const
{
    const auto sample = sampleAt (y, reduction);
    const auto contentOf = [this] (int maskRow) -> juce::uint64
    {
        const auto row = maskRow - mask.pixelsOrigin.y;
        if (! juce::isPositiveAndBelow (row, mask.pixels.height))
            return 0;
        return (juce::uint64) (mask.firstEqualRow.empty() ? row : mask.firstEqualRow[(size_t) row]) + 1;
    };
    const auto above = contentOf (sample.index), below = contentOf (sample.index + 1);
    // between two rows that hold the same, the proportion makes no difference
    return (above << 40) | (below << 16) | (above == below ? 0 : (juce::uint64) sample.weight);
}

// The columns of row y that may be lit, in units rather than from the region's left. They can
// include zeros from bridged gaps. The list is reused, so it holds until the next call.
const std::vector<juce::Range<int>>& ShadowMask::RowBlender::litParts (int y)
{
    jassert (y >= region.getY() && y < region.getBottom());
    prepareRows (y);
    litInUnits.clear();
    for (const auto& part : lit)
        litInUnits.push_back (part + region.getX());
    return litInUnits;
}

// Blends the whole width of the region; out points at the pixel of the region's left edge.
void ShadowMask::RowBlender::blend (int y, juce::uint32* out)
{
    blend (y, region.getX(), region.getRight(), out);
}

// Blends the columns from first up to end, with out at the pixel of first; pixels outside the lit
// parts are left untouched.
void ShadowMask::RowBlender::blend (int y, int first, int end, juce::uint32* out)
{
    jassert (y >= region.getY() && y < region.getBottom() && first >= region.getX() && end <= region.getRight());
    prepareRows (y);

    const auto weight = lowerWeight;
    // Counted from the region's left as the lit parts are. In a region from 100, columns 110 to
    // 150 become 10..50; a part 5..30 is cut to 10..30 and written from out + 0.
    const auto wanted = juce::Range<int> (first, end) - region.getX();
    for (const auto& part : lit)
    {
        const auto columns = part.getIntersectionWith (wanted);
        if (! columns.isEmpty())
            blendTintedRow (out + (columns.getStart() - wanted.getStart()), upper.values.data() + columns.getStart(),
                            lower.values.data() + columns.getStart(), weight, colour32, (size_t) columns.getLength());
    }
}
