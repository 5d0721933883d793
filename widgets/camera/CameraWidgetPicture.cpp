#include "canvas/kit/Theme.h"
#include "widgets/camera/CameraWidget.h"

// What the camera widget paints: the picture covering a rounded outline, or a text in its place.

namespace
{
constexpr float textHeight = 12.0f;
constexpr int textWeight = 400;
constexpr int textInset = 10;
constexpr int textLines = 4;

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

void CameraWidget::updateDisplayImage()
{
    if (! camMirror || frame.isNull())
    {
        display = frame;
        return;
    }

    // The last mirror image is written again when nothing else holds it: a new frame every tick
    // then costs no allocation.
    const auto reusable = display.isValid() && display != frame && display.getReferenceCount() == 1
                          && display.getFormat() == frame.getFormat() && display.getBounds() == frame.getBounds();
    if (! reusable)
        display = juce::Image (frame.getFormat(), frame.getWidth(), frame.getHeight(), false, juce::SoftwareImageType());

    if (! copyMirrored (frame, display))
        display = frame;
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
    if (display.isValid())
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
    g.fillPath (outline);

    if (display.isValid())
    {
        const juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (outline);
        g.drawImageTransformed (display, coverTransform (display.getBounds(), width, height));
        return;
    }

    g.setColour (theme().textMuted);
    g.setFont (getFont (textHeight, textWeight));
    // reduced keeps the width and height at 0 or more
    g.drawFittedText (placeholderText(), getLocalBounds().reduced (textInset), juce::Justification::centred, textLines);
}
