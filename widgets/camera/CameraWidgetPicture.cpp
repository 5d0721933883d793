#include "canvas/kit/layers/LayerBlit.h"
#include "canvas/kit/look/Theme.h"
#include "widgets/camera/CameraWidget.h"

// What the camera widget paints: the picture covering a rounded outline, or a text in its place.

namespace
{
constexpr float textHeight = 12.0f;
constexpr int textWeight = 400;
constexpr int textInset = 10;
constexpr int textLines = 4;
constexpr float rimWidth = 2.0f;

/** Writes the source's rows into the destination (same format and size) right to left; false
    when their pixels are laid out differently. */
bool copyMirrored (const juce::Image& source, juce::Image& destination)
{
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (destination, juce::Image::BitmapData::writeOnly);
    if (from.pixelStride != to.pixelStride)
        return false;

    const auto width = source.getWidth();
    for (int y = 0; y < source.getHeight(); ++y)
    {
        if (from.pixelStride == (int) sizeof (juce::uint32))
        {
            const auto* in = reinterpret_cast<const juce::uint32*> (from.getLinePointer (y));
            auto* out = reinterpret_cast<juce::uint32*> (to.getLinePointer (y)) + width;
            for (int x = 0; x < width; ++x)
                *--out = in[x];
        }
        else
        {
            for (int x = 0; x < width; ++x)
                std::memcpy (to.getPixelPointer (width - 1 - x, y), from.getPixelPointer (x, y), (size_t) from.pixelStride);
        }
    }
    return true;
}
} // namespace

const juce::Image& CameraWidget::getDisplayImage() const
{
    if (! camMirror || frame.isNull())
        return frame;

    if (mirroredFrame.isNull())
    {
        mirroredFrame = juce::Image (frame.getFormat(), frame.getWidth(), frame.getHeight(), false, juce::SoftwareImageType());
        if (! copyMirrored (frame, mirroredFrame))
            mirroredFrame = frame;
    }
    return mirroredFrame;
}

juce::Point<int> CameraWidget::paintedSize() const
{
    return { juce::jmax (1, juce::roundToInt ((float) getWidth() * paintScale)), juce::jmax (1, juce::roundToInt ((float) getHeight() * paintScale)) };
}

bool CameraWidget::showFrame()
{
    return covering.show (frame, camMirror, paintedSize());
}

void CameraWidget::resized()
{
    showFrame();
}

juce::AffineTransform CameraWidget::coverTransform (juce::Rectangle<int> imageArea, float width, float height)
{
    const auto imageWidth = (float) imageArea.getWidth();
    const auto imageHeight = (float) imageArea.getHeight();
    if (imageWidth <= 0.0f || imageHeight <= 0.0f)
        return {};

    const auto scale = juce::jmax (width / imageWidth, height / imageHeight);
    return juce::AffineTransform::scale (scale).translated (0.5f * (width - imageWidth * scale), 0.5f * (height - imageHeight * scale));
}

float CameraWidget::cornerRadius (float width, float height, float corner)
{
    const auto halfSide = 0.5f * juce::jmin (width, height);
    return juce::jlimit (0.0f, halfSide, halfSide * corner);
}

juce::String CameraWidget::placeholderText() const
{
    if (capture == nullptr)
        return "Camera is not available in this build.";
    if (frame.isValid())
        return {};
    return status.isNotEmpty() ? status : juce::String ("Starting camera...");
}

void CameraWidget::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    juce::Path outline;
    const auto radius = cornerRadius (width, height, camCorner);
    outline.addRoundedRectangle (0.0f, 0.0f, width, height, radius);

    g.setColour (theme().plotBackground);
    if (frame.isValid())
    {
        // The picture covers the outline, so only the rim gets the background: the clip leaves
        // the edge pixels a little short of opaque, and it shows through there.
        juce::Path rim (outline);
        rim.addRoundedRectangle (juce::Rectangle<float> (width, height).reduced (rimWidth), juce::jmax (0.0f, radius - rimWidth));
        rim.setUsingNonZeroWinding (false);
        g.fillPath (rim);

        // scaled once per frame and size, so that a repaint is a plain copy; a large picture at a
        // new size is the scaling thread's, and the background stands in until a tick brings it
        paintScale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
        const auto& picture = covering.pictureFor (paintedSize());
        if (picture.getBounds() != juce::Rectangle<int> (paintedSize().x, paintedSize().y))
            g.fillPath (outline);
        // the picture is opaque throughout: the blit copies its rows where they land on whole
        // pixels, and only the corners go through the outline
        pictureTiles.reset (picture.getWidth(), picture.getHeight(), PictureTiles::Kind::opaque);
        const auto toWidget = juce::AffineTransform::scale (1.0f / paintScale);
        const auto drawPart = [&] (juce::Rectangle<int> part, bool clipped)
        {
            const auto pixels = (part.toFloat() * paintScale).getSmallestIntegerContainer().getIntersection (picture.getBounds());
            if (pixels.isEmpty())
                return;
            if (! clipped)
            {
                LayerBlit::draw (g, picture, pixels, pixels.getPosition().toFloat() / paintScale, paintScale, &pictureTiles);
                return;
            }
            const juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (outline);
            g.drawImageTransformed (picture.getClippedImage (pixels), juce::AffineTransform::translation (pixels.getPosition().toFloat()).followedBy (toWidget));
        };

        // Between the corners the outline covers whole pixels, which need no clip; only the four
        // corner squares go through the rounded outline.
        const auto bounds = getLocalBounds();
        const auto corner = juce::jmin ((int) std::ceil (radius), bounds.getWidth() / 2, bounds.getHeight() / 2);
        if (! juce::approximatelyEqual (paintScale, std::round (paintScale)) || corner <= 0)
        {
            drawPart (bounds, corner > 0);
            return;
        }
        drawPart (bounds.withTrimmedTop (corner).withTrimmedBottom (corner), false);
        drawPart (bounds.withHeight (corner).reduced (corner, 0), false);
        drawPart (bounds.withTop (bounds.getBottom() - corner).reduced (corner, 0), false);
        for (const auto& square : { bounds.withSize (corner, corner), bounds.withLeft (bounds.getRight() - corner).withHeight (corner),
                                    bounds.withTop (bounds.getBottom() - corner).withWidth (corner),
                                    bounds.withTrimmedLeft (bounds.getWidth() - corner).withTrimmedTop (bounds.getHeight() - corner) })
            drawPart (square, true);
        return;
    }

    g.fillPath (outline);
    g.setColour (theme().textMuted);
    g.setFont (getFont (textHeight, textWeight));
    // reduced keeps the width and height at 0 or more
    g.drawFittedText (placeholderText(), getLocalBounds().reduced (textInset), juce::Justification::centred, textLines);
}
