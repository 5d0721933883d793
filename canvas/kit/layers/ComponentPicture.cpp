#include "canvas/kit/layers/ComponentPicture.h"
#include "canvas/kit/layers/LayerBlit.h"

#include <utility>

ComponentPicture::ComponentPicture (juce::Component& ownerToDraw)
    : owner (ownerToDraw)
{
}

ComponentPicture& ComponentPicture::attach (juce::Component& component)
{
    auto* picture = new ComponentPicture (component);
    component.setCachedComponentImage (picture);
    return *picture;
}

juce::Rectangle<int> ComponentPicture::toPixels (juce::Rectangle<int> area) const
{
    return (area.toFloat() * scale).getSmallestIntegerContainer();
}

void ComponentPicture::paint (juce::Graphics& g)
{
    JUCE_ASSERT_MESSAGE_THREAD
    lastRedrawn.clear();
    const auto newScale = juce::jmax (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto bounds = owner.getLocalBounds();
    if (bounds.isEmpty())
        return;

    const auto pixelBounds = (bounds.toFloat() * newScale).getSmallestIntegerContainer().withZeroOrigin();
    if (! juce::approximatelyEqual (newScale, scale) || image.getBounds() != pixelBounds)
    {
        scale = newScale;
        image = juce::Image (juce::Image::ARGB, pixelBounds.getWidth(), pixelBounds.getHeight(), true, juce::SoftwareImageType());
        tiles.reset (image.getWidth(), image.getHeight());
        valid.clear();
    }
    if (auto stamp = LookStamp::current(); stamp != look)
    {
        look = std::move (stamp);
        valid.clear();
    }

    // Content that changes as a whole on every paint is not worth keeping: it is painted straight
    // into g, and kept only when it shows a second time unchanged.
    // A picture off whole device pixels would be resampled: such paints go straight into g too.
    const auto repainted = std::exchange (repaintedSincePaint, false);
    if ((valid.isEmpty() && repainted && owner.getAlpha() >= 1.0f) || ! LayerBlit::landsOnWholePixels (g, {}, scale))
    {
        owner.paintEntireComponent (g, true);
        return;
    }

    // what g can show (a pixel more for rounding), and of that what is not right yet
    juce::RectangleList<int> stale (toPixels (g.getClipBounds().getIntersection (bounds)).expanded (1).getIntersection (pixelBounds));
    stale.subtract (valid);
    if (! stale.isEmpty())
    {
        for (const auto& area : stale)
            image.clear (area);
        {
            juce::Graphics pictureGraphics (image);
            pictureGraphics.reduceClipRegion (stale);
            pictureGraphics.addTransform (juce::AffineTransform::scale (scale));
            owner.paintEntireComponent (pictureGraphics, true);
        }
        for (const auto& area : stale)
            tiles.classify (image, area);
        valid.add (stale);
        valid.consolidate();
        lastRedrawn = stale;
    }

    if (owner.getAlpha() < 1.0f)
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOpacity (owner.getAlpha());
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale));
        return;
    }
    LayerBlit::draw (g, image, {}, scale, &tiles);
}

bool ComponentPicture::invalidateAll()
{
    valid.clear();
    repaintedSincePaint = true;
    return true;
}

bool ComponentPicture::invalidate (const juce::Rectangle<int>& area)
{
    repaintedSincePaint = true;
    // a pixel more: at a scale that is not whole, a pixel on the edge shows both sides
    valid.subtract (toPixels (area).expanded (scale == std::floor (scale) ? 0 : 1));
    return true;
}

void ComponentPicture::releaseResources()
{
    image = {};
    valid.clear();
}
