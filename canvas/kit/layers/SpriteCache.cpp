#include "canvas/kit/layers/SpriteCache.h"
#include "canvas/kit/layers/LayerBlit.h"

namespace
{
constexpr size_t mostPictures = 64;
}

void SpriteCache::draw (juce::Graphics& g, juce::uint64 kind, juce::Rectangle<float> area,
                        const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& paint)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixels = (area.withZeroOrigin() * scale).getSmallestIntegerContainer();
    if (area.isEmpty() || pixels.isEmpty() || ! LayerBlit::landsOnWholePixels (g, area.getPosition(), scale))
    {
        paint (g, area);
        return;
    }

    if (auto stamp = LookStamp::current(); stamp != look)
    {
        look = std::move (stamp);
        sprites.clear();
    }

    auto sprite = std::find_if (sprites.begin(), sprites.end(), [&] (const Sprite& s)
                                { return s.kind == kind && s.width == area.getWidth() && s.height == area.getHeight() && s.scale == scale; });
    if (sprite == sprites.end())
    {
        if (sprites.size() >= mostPictures)
            sprites.clear();
        Sprite made { kind, area.getWidth(), area.getHeight(), scale,
                      juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true, juce::SoftwareImageType()), {} };
        {
            juce::Graphics spriteGraphics (made.image);
            spriteGraphics.addTransform (juce::AffineTransform::scale (scale));
            paint (spriteGraphics, area.withZeroOrigin());
        }
        made.tiles.reset (made.image.getWidth(), made.image.getHeight());
        made.tiles.classify (made.image, made.image.getBounds());
        sprites.push_back (std::move (made));
        sprite = std::prev (sprites.end());
    }
    LayerBlit::draw (g, sprite->image, area.getPosition(), scale, &sprite->tiles);
}
