/*
 * Keeps the scrolling picture as a ring of pixel lines, so adding a line costs one column of pixel
 * writes instead of shifting the whole image. rebuild() must run first to create the image;
 * writeColumn() then fills the line at nextColumn and advances it, wrapping at the end. paint()
 * and rebuild() both unroll the ring in two pieces split at nextColumn. linesOf() turns line
 * numbers into image rectangles for either orientation.
 */
#include "widgets/spectrogram/SpectrogramRing.h"

namespace
{
constexpr int smallestSide = 5;
constexpr int smallSide = 4;

// Keeps both sides at 4 px or more, so a component of zero size still gets a valid image: 0 gives
// 4, while 5 stays 5.
int sideFor (int pixels)
{
    return pixels < smallestSide ? smallSide : pixels;
}

/** A part of the old ring along the line axis, as a rectangle of the image. */
juce::Rectangle<int> linesOf (const juce::Image& image, bool vertical, int first, int count)
{
    return vertical ? juce::Rectangle<int> (0, first, image.getWidth(), count) : juce::Rectangle<int> (first, 0, count, image.getHeight());
}
} // namespace

int SpectrogramRing::getRows() const noexcept
{
    return vertical ? image.getWidth() : image.getHeight();
}

int SpectrogramRing::getColumns() const noexcept
{
    return vertical ? image.getHeight() : image.getWidth();
}

void SpectrogramRing::rebuild (int width, int height, bool verticalLines)
{
    juce::Image fresh (juce::Image::RGB, sideFor (width), sideFor (height), true);
    vertical = verticalLines;

    if (image.isValid())
    {
        // the newer part (from the next line to the end) first, stretched in proportion to its
        // share, then the older lines before it
        const auto oldLines = vertical ? image.getHeight() : image.getWidth();
        const auto newLines = vertical ? fresh.getHeight() : fresh.getWidth();
        const auto first = oldLines - nextColumn;
        const auto firstShare = juce::jlimit (0, newLines, juce::roundToInt ((double) first / oldLines * newLines));

        juce::Graphics g (fresh);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        const auto drawPart = [&] (juce::Rectangle<int> source, juce::Rectangle<int> target)
        {
            if (! source.isEmpty() && ! target.isEmpty())
                g.drawImage (image, target.getX(), target.getY(), target.getWidth(), target.getHeight(),
                             source.getX(), source.getY(), source.getWidth(), source.getHeight());
        };
        drawPart (linesOf (image, vertical, nextColumn, first), linesOf (fresh, vertical, 0, firstShare));
        if (nextColumn > 0 && firstShare < newLines)
            drawPart (linesOf (image, vertical, 0, nextColumn), linesOf (fresh, vertical, firstShare, newLines - firstShare));
    }

    image = fresh;
    // The copy is already unrolled, so its oldest line is at 0 and is the next to be overwritten.
    nextColumn = 0;
}

void SpectrogramRing::writeColumn (const std::vector<juce::Colour>& colours)
{
    // Colours beyond the row count are ignored, which keeps the writes inside the image.
    const auto rows = juce::jmin (getRows(), (int) colours.size());
    const auto line = linesOf (image, vertical, nextColumn, 1);
    juce::Image::BitmapData pixels (image, line.getX(), line.getY(), line.getWidth(), line.getHeight(), juce::Image::BitmapData::writeOnly);
    for (int i = 0; i < rows; ++i)
        pixels.setPixelColour (vertical ? i : 0, vertical ? 0 : i, colours[(size_t) i]);

    nextColumn = (nextColumn + 1) % juce::jmax (getColumns(), 1);
}

void SpectrogramRing::paint (juce::Graphics& g) const
{
    if (! image.isValid())
        return;

    // oldest first: the lines from the next one to the end, then those before it
    const auto lines = getColumns();
    const auto newer = lines - nextColumn;
    const auto drawPart = [&] (juce::Rectangle<int> source, int at)
    {
        if (source.isEmpty())
            return;
        // The clipped image is a view on the same pixels, so unrolling copies nothing before the
        // draw.
        const auto target = vertical ? juce::Point<int> (0, at) : juce::Point<int> (at, 0);
        g.drawImageAt (image.getClippedImage (source), target.x, target.y);
    };
    drawPart (linesOf (image, vertical, nextColumn, newer), 0);
    drawPart (linesOf (image, vertical, 0, nextColumn), newer);
}
