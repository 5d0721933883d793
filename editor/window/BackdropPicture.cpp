/*
 * Draws a chosen picture through two caches: the decoded file, keyed by its path, and a render of
 * it in physical pixels, keyed by area, placement, dim and scale. A paint refreshes whichever key
 * has changed and then draws the render scaled back to logical units. The dimming is baked into
 * the render, so an unchanged paint costs one image draw.
 */
#include "editor/window/BackdropPicture.h"
#include "engine/support/Log.h"

namespace
{
juce::Image decode (const juce::String& path)
{
    // A relative path names no file for sure; JUCE would take it from the working folder.
    auto picture = juce::File::isAbsolutePath (path) ? juce::ImageFileFormat::loadFrom (juce::File (path)) : juce::Image();
    if (! picture.isValid())
        logLine ("Backdrop picture could not be read: " + path);
    return picture;
}

juce::uint8 dimAlpha (float dim)
{
    return dim >= 1.0f ? (juce::uint8) 255 : (juce::uint8) juce::roundToInt (dim * 255.0f);
}
} // namespace

void BackdropPicture::draw (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& path, int fitMode, float dim)
{
    if (path.isEmpty() || area.isEmpty())
    {
        *this = {};
        // Clearing the whole object forgets the path too, so the same path is decoded again when
        // it comes back.
        return;
    }

    if (path != picturePath)
    {
        // The path is stored before the outcome is known, so a file that fails to decode is tried
        // and logged once, not on every paint.
        picturePath = path;
        picture = decode (path);
        // The other keys may all be unchanged, so the old picture's render must be dropped here.
        rendered = {};
    }
    if (! picture.isValid())
        return;

    const auto scale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (! rendered.isValid() || area != renderedArea || fitMode != renderedFit
        || ! juce::approximatelyEqual (dim, renderedDim) || ! juce::approximatelyEqual (scale, renderedScale))
        render (area, fitMode, dim, scale);

    if (! g.isClipEmpty())
        g.drawImageTransformed (rendered, juce::AffineTransform::scale (1.0f / scale)
                                              .translated ((float) area.getX(), (float) area.getY()));
}

void BackdropPicture::render (juce::Rectangle<int> area, int fitMode, float dim, float scale)
{
    renderedArea = area;
    renderedFit = fitMode;
    renderedDim = dim;
    renderedScale = scale;

    // An 800 x 600 area at scale 1.5 gives a 1200 x 900 image, which draw() shows at 1 / 1.5. The
    // minimum of 1 keeps the image valid.
    const auto width = juce::jmax (1, juce::roundToInt ((float) area.getWidth() * scale));
    const auto height = juce::jmax (1, juce::roundToInt ((float) area.getHeight() * scale));
    rendered = juce::Image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (rendered);
    const auto bounds = rendered.getBounds();
    auto covered = bounds;

    switch (fitMode)
    {
        case tile:
            // Tiles are laid in the render's pixels, so one picture pixel takes one physical pixel
            // whatever the display's scale.
            g.setTiledImageFill (picture, 0, 0, 1.0f);
            g.fillAll();
            break;
        case stretch:
            g.drawImage (picture, bounds.toFloat());
            break;
        // Any value that is not another mode is drawn as Fill.
        default:
        {
            const juce::RectanglePlacement placement (fitMode == fit ? juce::RectanglePlacement::centred
                                                                     : juce::RectanglePlacement::centred | juce::RectanglePlacement::fillDestination);
            const auto placed = placement.appliedTo (picture.getBounds().toFloat(), bounds.toFloat());
            g.drawImage (picture, placed);
            // Only the picture is dimmed, not the empty bands beside it: a 1600 x 900 picture
            // fitted into 1200 x 900 covers rows 112 to 788.
            covered = placed.getSmallestIntegerContainer().getIntersection (bounds);
            break;
        }
    }

    if (dim > 0.0f)
    {
        g.setColour (juce::Colours::black.withAlpha (dimAlpha (dim)));
        g.fillRect (covered);
    }
}
