/*
 * Keeps the waveform as a ring of painted columns plus two edge strips, and puts them together on
 * paint. A column of the screen finds its ring entry through writeIndex, so moving writeIndex on
 * scrolls the whole picture without copying pixels. rebuild must come first, since it sets the
 * look, the three column ranges and the images the other methods use; after that scroll paints
 * just the columns that new entries changed. The painter is the caller's and works in widget
 * coordinates, whichever part is being painted.
 */
#include "widgets/waveform/WaveformPicture.h"
#include "canvas/kit/layers/LayerBlit.h"

WaveformPicture::WaveformPicture (int edgeColumnsToUse)
    : edgeColumns (juce::jmax (1, edgeColumnsToUse))
{
}

juce::Image WaveformPicture::paintStrip (juce::Range<int> columns, GlowPainter& glow, const Painter& painter) const
{
    const auto scale = made.scale;
    juce::Image strip (juce::Image::ARGB, juce::jmax (1, columns.getLength() * scale), juce::jmax (1, made.height * scale), true,
                       juce::SoftwareImageType());
    juce::Graphics g (strip);
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    // Set after the scale, so the shift counts in columns and not in physical pixels. At scale 2
    // with a strip from column 30, column 30 lands on pixel 0 and column 31 on pixel 2.
    g.setOrigin (-columns.getStart(), 0);
    painter (g, columns, glow);
    return strip;
}

void WaveformPicture::keep (const juce::Image& strip, int stripStart, juce::Range<int> columns, bool classify)
{
    const auto scale = made.scale;
    const juce::Image::BitmapData from (strip, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (ring, juce::Image::BitmapData::readWrite);
    for (auto column = columns.getStart(); column < columns.getEnd();)
    {
        // a run of columns whose entries lie side by side in the ring
        const auto entry = entryOf (column);
        // A run stops at the ring's end and the next one goes on at entry 0. With width 100 and
        // writeIndex 30, columns 60 to 89 are copied as 10 columns at entry 90, then 20 at entry
        // 0.
        const auto run = juce::jmin (columns.getEnd() - column, made.width - entry);
        const auto bytes = (size_t) (run * scale) * sizeof (juce::PixelARGB);
        // Copying raw bytes works because strip and ring are both ARGB software images of the same
        // height.
        for (int y = 0; y < ring.getHeight(); ++y)
            std::memcpy (to.getPixelPointer (entry * scale, y), from.getPixelPointer ((column - stripStart) * scale, y), bytes);
        if (classify)
            ringTiles.classify (ring, { entry * scale, 0, run * scale, ring.getHeight() });
        column += run;
    }
}

void WaveformPicture::rebuild (const Look& look, int newWriteIndex, bool entriesAlike, const Painter& painter)
{
    // Set before any painting, because paintStrip, keep and entryOf take scale and size from it.
    made = look;
    writeIndex = newWriteIndex;
    leftColumns = { 0, juce::jmin (edgeColumns, look.width) };
    // Width 100 with 10 edge columns gives 0..10 on the left, 90..100 on the right and 10..90 for
    // the ring. At width 15 the left strip takes 0..10, the right one the remaining 5, and the
    // ring part is empty.
    rightColumns = { juce::jmax (leftColumns.getEnd(), look.width - edgeColumns), look.width };
    ringColumns = { leftColumns.getEnd(), rightColumns.getStart() };

    const auto width = juce::jmax (1, look.width * look.scale), height = juce::jmax (1, look.height * look.scale);
    if (ring.getWidth() != width || ring.getHeight() != height)
    {
        ring = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        ringTiles.reset (width, height);
    }

    if (! ringColumns.isEmpty())
    {
        if (entriesAlike)
        {
            // every column of the ring looks like its first one
            const auto first = ringColumns.withLength (1);
            const auto strip = paintStrip (first, rightGlow, painter);
            // The one-column strip is passed as if it started at each column in turn, so the copy
            // reads from its first pixel every time.
            for (int column = ringColumns.getStart(); column < ringColumns.getEnd(); ++column)
                keep (strip, column, first.movedToStartAt (column), false);
        }
        else
        {
            keep (paintStrip (ringColumns, rightGlow, painter), ringColumns.getStart(), ringColumns, false);
        }
    }
    // One pass over the whole ring replaces the checks that the keep calls above were told to
    // skip.
    ringTiles.classify (ring, ring.getBounds());
    leftEdge = paintStrip (leftColumns, leftGlow, painter);
    rightEdge = paintStrip (rightColumns, rightGlow, painter);
    rightEdgeStart = rightColumns.getStart();
}

void WaveformPicture::scroll (int added, int newWriteIndex, const Painter& painter)
{
    writeIndex = newWriteIndex;
    if (added <= 0)
        return;

    // The columns that came out of the right strip join the ring, painted with every neighbour
    // in reach on the screen; the strips at either edge are painted again.
    const auto start = juce::jmax (ringColumns.getStart(), rightColumns.getStart() - added);
    rightEdge = paintStrip ({ start, rightColumns.getEnd() }, rightGlow, painter);
    rightEdgeStart = start;
    keep (rightEdge, start, { start, ringColumns.getEnd() });
    leftEdge = paintStrip (leftColumns, leftGlow, painter);
}

void WaveformPicture::paint (juce::Graphics& g) const
{
    const auto scale = made.scale;
    const auto draw = [&g, scale] (const juce::Image& image, int firstColumn, int columns, int atColumn, const PictureTiles* tiles)
    {
        if (columns > 0 && image.isValid())
            LayerBlit::draw (g, image, { firstColumn * scale, 0, columns * scale, image.getHeight() }, { (float) atColumn, 0.0f },
                             (float) scale, tiles);
    };

    draw (leftEdge, 0, leftColumns.getLength(), 0, nullptr);
    // The ring part is drawn in at most two pieces. With width 100, writeIndex 30 and columns
    // 10..90 it starts at entry 40: 60 columns go to column 10, and the other 20, from entry 0, to
    // column 70.
    const auto firstEntry = entryOf (ringColumns.getStart());
    const auto beforeWrap = juce::jmin (ringColumns.getLength(), made.width - firstEntry);
    draw (ring, firstEntry, beforeWrap, ringColumns.getStart(), &ringTiles);
    draw (ring, 0, ringColumns.getLength() - beforeWrap, ringColumns.getStart() + beforeWrap, &ringTiles);
    // After a scroll the image also holds the columns that went into the ring, so drawing skips to
    // where the right strip begins: 90 - 87 = 3 columns in the example above.
    draw (rightEdge, rightColumns.getStart() - rightEdgeStart, rightColumns.getLength(), rightColumns.getStart(), nullptr);
}
