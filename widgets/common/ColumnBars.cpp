/*
 * Paints bars that share a bottom edge straight into the target's pixels where a whole device
 * scale and a 4-byte pixel allow it, and as plain rectangles otherwise. The bars are first reduced
 * to one front bar per device column, plus pieces of earlier bars that show above it. Rows are
 * then written within each clip rectangle, passing over blocks of columns that no front bar
 * reaches, and the pieces follow column by column.
 */
#include "widgets/common/ColumnBars.h"
#include "canvas/kit/layers/LayerBlit.h"
#include "canvas/kit/layers/VectorClones.h"

namespace
{
constexpr int blockWidth = 16;   // columns a row skips at once where no bar reaches it

/** Row y of the columns: each column's bar colour where its bar reaches the row. */
VECTOR_CLONES
void writeRow (juce::uint32* __restrict out, const int* __restrict tops, const int* __restrict capEnds, const juce::uint32* __restrict bodies,
               const juce::uint32* __restrict caps, int count, int y, juce::uint32 keptBits) noexcept
{
    // Each pixel is read and rewritten, its value selected without branching, so that the loop
    // suits vectors; the keptBits of the old pixel stay as they are.
    for (int i = 0; i < count; ++i)
    {
        const auto old = out[i];
        const auto colour = ((y < capEnds[i] ? caps[i] : bodies[i]) & ~keptBits) | (old & keptBits);
        out[i] = y >= tops[i] ? colour : old;
    }
}
} // namespace

void ColumnBars::draw (juce::Graphics& g, int bottom, const std::vector<Bar>& bars)
{
    if (bars.empty())
        return;

    // whole device pixels need a whole scale: a bar's edges then fall between pixels
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto wholeScale = juce::roundToInt (scale);
    // At scale 1.5 a bar edge at x = 1 would fall at 1.5, inside a pixel, so such scales take the
    // rectangle path.
    if (wholeScale < 1 || std::abs (scale - (float) wholeScale) > 1.0e-4f)
        return drawAsRectangles (g, bottom, bars);

    auto left = bars.front().left, right = left, top = bottom;
    for (const auto& bar : bars)
    {
        left = juce::jmin (left, bar.left);
        right = juce::jmax (right, bar.left + bar.width);
        top = juce::jmin (top, bar.top);
    }
    const juce::Rectangle<int> area (left, top, right - left, bottom - top);
    if (area.isEmpty())
        return;
    const auto region = area * wholeScale;
    auto landing = LayerBlit::landing (g, region, area.getPosition().toFloat(), (float) wholeScale);
    if (! landing.has_value())
        return drawAsRectangles (g, bottom, bars);
    if (landing->clip == nullptr || landing->area.isEmpty())
        return;
    juce::Image::BitmapData pixels (landing->device, landing->area.getX(), landing->area.getY(), landing->area.getWidth(),
                                    landing->area.getHeight(), juce::Image::BitmapData::readWrite);
    // Rows are written as 32-bit values, so a pixel must take exactly four bytes.
    if (pixels.pixelStride != 4)
        return drawAsRectangles (g, bottom, bars);

    // the columns, later bars over earlier ones: the last bar in a column takes it, and the rows
    // an earlier one shows above the later ones' tops are kept as a piece of a column
    const auto columns = region.getWidth();
    const auto bottomRow = region.getBottom();
    tops.assign ((size_t) columns, bottomRow);
    coveredFrom.assign ((size_t) columns, bottomRow);
    capEnds.assign ((size_t) columns, bottomRow);
    // Colours left from an earlier draw do no harm: a column without a bar keeps its top at
    // bottomRow, which no row of the region reaches.
    bodies.resize ((size_t) columns);
    caps.resize ((size_t) columns);
    pieces.clear();
    // Taken last to first, so the first bar to claim a column is the one in front. With bottom 50
    // at scale 1, a later bar with top 20 claims rows 20 to 49; an earlier one with top 10 and
    // capHeight 3 then becomes a piece for rows 10 to 19, its cap ending before row 13.
    for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar)
    {
        const auto barTop = juce::jmin (bar->top, bottom) * wholeScale;
        const auto capEnd = juce::jmin (bar->top + bar->capHeight, bottom) * wholeScale;
        const auto body = bar->body.getPixelARGB().getNativeARGB(), cap = bar->cap.getPixelARGB().getNativeARGB();
        for (int x = (bar->left - left) * wholeScale; x < (bar->left + juce::jmax (0, bar->width) - left) * wholeScale; ++x)
        {
            const auto shownTo = coveredFrom[(size_t) x];
            // Hidden behind later bars, or of no height: barTop is limited to bottomRow, where
            // coveredFrom starts.
            if (barTop >= shownTo)
                continue;
            coveredFrom[(size_t) x] = barTop;
            if (shownTo < bottomRow)
            {
                pieces.push_back ({ x, barTop, shownTo, capEnd, body, cap });
                continue;
            }
            tops[(size_t) x] = barTop;
            capEnds[(size_t) x] = capEnd;
            bodies[(size_t) x] = body;
            caps[(size_t) x] = cap;
        }
    }
    const auto blocks = (columns + blockWidth - 1) / blockWidth;
    blockTops.resize ((size_t) blocks);
    // The smallest y is the highest top. 100 columns make 7 blocks, the last with 4 columns.
    for (int block = 0; block < blocks; ++block)
        blockTops[(size_t) block] = *std::min_element (tops.begin() + block * blockWidth, tops.begin() + juce::jmin (columns, (block + 1) * blockWidth));

    // a row at a time across each run of blocks some bar reaches, within each part of the clip
    const auto toDevice = landing->shift - landing->area.getPosition();   // from picture pixels to pixels' own
    for (const auto& rectangle : *landing->clip)
    {
        // Taking off the shift brings the clip from device pixels to the picture pixels in which
        // tops and pieces are measured.
        const auto part = rectangle.getIntersection (landing->area) - landing->shift;
        if (part.isEmpty())
            continue;
        const auto firstBlock = (part.getX() - region.getX()) / blockWidth;
        const auto endBlock = (part.getRight() - region.getX() + blockWidth - 1) / blockWidth;
        for (int y = part.getY(); y < part.getBottom(); ++y)
            for (int block = firstBlock; block < endBlock;)
            {
                if (blockTops[(size_t) block] > y)
                {
                    ++block;
                    continue;
                }
                auto end = block + 1;
                while (end < endBlock && blockTops[(size_t) end] <= y)
                    ++end;
                // The blocks at either end can stick out of this part of the clip, so the run is
                // cut to it.
                const auto across = part.getHorizontalRange().getIntersectionWith (
                    { region.getX() + block * blockWidth, region.getX() + end * blockWidth });
                block = end;
                const auto first = across.getStart() - region.getX();
                writeRow (reinterpret_cast<juce::uint32*> (pixels.getPixelPointer (across.getStart() + toDevice.x, y + toDevice.y)),
                          tops.data() + first, capEnds.data() + first, bodies.data() + first, caps.data() + first, across.getLength(), y,
                          landing->keptBits);
            }
        // Block tops ignore the pieces, so these need their own pass. Each ends where a later bar
        // starts, so no pixel is written twice and their order is free.
        for (const auto& piece : pieces)
        {
            if (! part.getHorizontalRange().contains (region.getX() + piece.column))
                continue;
            const auto rows = part.getVerticalRange().getIntersectionWith ({ piece.top, piece.end });
            for (int y = rows.getStart(); y < rows.getEnd(); ++y)
            {
                auto* out = reinterpret_cast<juce::uint32*> (pixels.getPixelPointer (region.getX() + piece.column + toDevice.x, y + toDevice.y));
                *out = ((y < piece.capEnd ? piece.cap : piece.body) & ~landing->keptBits) | (*out & landing->keptBits);
            }
        }
    }
}

void ColumnBars::drawAsRectangles (juce::Graphics& g, int bottom, const std::vector<Bar>& bars) const
{
    // In list order, so that later bars cover earlier ones here too; each cap goes over the top of
    // its body.
    for (const auto& bar : bars)
    {
        g.setColour (bar.body);
        g.fillRect (bar.left, bar.top, bar.width, bottom - bar.top);
        g.setColour (bar.cap);
        g.fillRect (bar.left, bar.top, bar.width, juce::jmin (bar.capHeight, bottom - bar.top));
    }
}
