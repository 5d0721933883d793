/*
 * Keeps a picture as a ring of pixel rows, where top says which ring row is shown first. After
 * reset, scroll only moves top, redraw repaints the rows that came in, and draw shows the ring in
 * one or two pieces.
 */
#include "canvas/kit/layers/ScrollingPicture.h"
#include "canvas/kit/layers/LayerBlit.h"

void ScrollingPicture::reset (int width, int height, float scale)
{
    rows = width > 0 && height > 0 ? juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType()) : juce::Image();
    pixelScale = scale;
    top = 0;
}

int ScrollingPicture::ringRow (int pictureRow) const noexcept
{
    const auto height = rows.getHeight();
    // % keeps the sign in C++, so the height is added before the second one: at height 100 and top
    // 10, row -30 gives -20, then 80.
    return ((top + pictureRow) % height + height) % height;
}

void ScrollingPicture::scroll (int count) noexcept
{
    if (isValid())
        top = ringRow (-count);
}

void ScrollingPicture::redraw (juce::Range<int> pictureRows, const std::function<void (juce::Graphics&)>& paint)
{
    pictureRows = pictureRows.getIntersectionWith ({ 0, getHeight() });
    // the range as one or two runs of ring rows
    while (! pictureRows.isEmpty())
    {
        const auto first = ringRow (pictureRows.getStart());
        const auto count = juce::jmin (pictureRows.getLength(), getHeight() - first);
        const juce::Rectangle<int> run { 0, first, getWidth(), count };
        rows.clear (run);
        {
            juce::Graphics g (rows);
            g.reduceClipRegion (run);
            // The shift follows the scaling, so it counts physical pixels; it moves the run onto
            // its ring rows while paint keeps to the picture's own coordinates.
            g.addTransform (juce::AffineTransform::scale (pixelScale).translated (0.0f, (float) (first - pictureRows.getStart())));
            paint (g);
        }
        pictureRows.setStart (pictureRows.getStart() + count);
    }
}

void ScrollingPicture::draw (juce::Graphics& g) const
{
    if (! isValid())
        return;
    // ring rows from the start down to the end, then those above it
    const auto firstRun = getHeight() - top;
    LayerBlit::draw (g, rows, { 0, top, getWidth(), firstRun }, {}, pixelScale);
    // Divided by the scale because the position is in g's units, not pixels.
    if (top > 0)
        LayerBlit::draw (g, rows, { 0, 0, getWidth(), top }, { 0.0f, (float) firstRun / pixelScale }, pixelScale);
}
