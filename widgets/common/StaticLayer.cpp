#include "widgets/common/StaticLayer.h"
#include "canvas/kit/layers/LayerBlit.h"

void StaticLayer::draw (juce::Graphics& g, juce::Rectangle<float> area, juce::uint64 key, const Painter& paint)
{
    const auto newScale = juce::jmax (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (area.isEmpty() || ! LayerBlit::landsOnWholePixels (g, {}, newScale))
    {
        paint (g, false);
        return;
    }

    auto stamp = LookStamp::current();
    if (area != madeArea || ! juce::approximatelyEqual (newScale, scale) || stamp != look || key != madeFor || ! picture.isValid())
    {
        madeArea = area;
        scale = newScale;
        look = std::move (stamp);
        madeFor = key;
        ++repaints;
        pixels = (area * scale).getSmallestIntegerContainer();
        const auto width = juce::jmax (1, pixels.getWidth()), height = juce::jmax (1, pixels.getHeight());
        if (picture.getWidth() == width && picture.getHeight() == height)
            picture.clear (picture.getBounds());
        else
            picture = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        {
            juce::Graphics pictureGraphics (picture);
            pictureGraphics.addTransform (juce::AffineTransform::scale (scale).translated (pixels.getPosition().toFloat() * -1.0f));
            paint (pictureGraphics, true);
        }
        tiles.reset (picture.getWidth(), picture.getHeight());
        tiles.classify (picture, picture.getBounds());
    }
    LayerBlit::draw (g, picture, pixels.getPosition().toFloat() / scale, scale, &tiles);
}
