/*
 * Keeps one painted picture between paints and blits it back. prepare answers whether the picture
 * can be used where g now stands, and repaints it when a value it was made from differs. draw then
 * narrows g's clip to the region and blits at the position and scale prepare stored, so it needs a
 * prepare that returned true first.
 */
#include "canvas/kit/layers/IdleLayer.h"
#include "canvas/kit/layers/LayerBlit.h"

bool IdleLayer::prepare (juce::Graphics& g, juce::Rectangle<int> area, juce::uint64 stamp, const Painter& paint)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (area.isEmpty() || ! LayerBlit::landsOnWholePixels (g, area.getPosition().toFloat(), scale))
        return false;

    auto current = LookStamp::current();
    if (picture.isValid() && area == pictureArea && scale == pictureScale && stamp == pictureStamp && current == look)
        return true;

    const auto pixels = (area.toFloat() * scale).getSmallestIntegerContainer().withZeroOrigin();
    picture = juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics pictureGraphics (picture);
        // Moves first, then scales, so the area's corner becomes pixel 0, 0: with the area at 10,
        // 4 and scale 2, the point 12, 5 lands on pixel 4, 2.
        pictureGraphics.addTransform (juce::AffineTransform::translation (-area.getPosition().toFloat()).scaled (scale));
        paint (pictureGraphics);
    }
    tiles.reset (picture.getWidth(), picture.getHeight());
    tiles.classify (picture, picture.getBounds());
    pictureArea = area;
    pictureScale = scale;
    pictureStamp = stamp;
    look = std::move (current);
    return true;
}

void IdleLayer::draw (juce::Graphics& g, const juce::RectangleList<int>& region) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    jassert (picture.isValid());
    // a list of rectangles, which the blit takes straight (an excluded rectangle would not be)
    const juce::Graphics::ScopedSaveState saved (g);
    if (g.reduceClipRegion (region))
        LayerBlit::draw (g, picture, pictureArea.getPosition().toFloat(), pictureScale, &tiles);
}
