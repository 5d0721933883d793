#include "canvas/kit/layers/SpriteCache.h"
#include "canvas/kit/layers/LayerBlit.h"

namespace
{
constexpr size_t mostSprites = 128;   // a grid of 8 x 8 places, each its own offset, twice over
constexpr int margin = 2;               // physical pixels around the thing: outlines reach out
}

void SpriteCache::draw (juce::Graphics& g, juce::uint64 kind, juce::Rectangle<float> area,
                        const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& paint)
{
    // A thing off whole pixels keeps its offset within the picture, which lands on whole pixels.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto position = area.getPosition() * scale;
    const juce::Point<float> whole { std::floor (position.x), std::floor (position.y) };
    // in 256ths of a pixel, as the rasteriser places edges, so that float noise does not part them
    const auto offset = ((position - whole) * 256.0f).roundToInt().toFloat() / 256.0f;
    const auto pixels = juce::Rectangle<float> (offset.x, offset.y, area.getWidth() * scale, area.getHeight() * scale)
                            .getSmallestIntegerContainer()
                            .expanded (margin);
    if (area.isEmpty() || pixels.isEmpty() || ! LayerBlit::landsOnWholePixels (g, {}, scale))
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
                                {
                                    return s.kind == kind && s.width == area.getWidth() && s.height == area.getHeight() && s.scale == scale
                                           && s.offset == offset;
                                });
    if (sprite == sprites.end())
    {
        if (sprites.size() >= mostSprites)
            sprites.clear();
        Sprite made { kind, area.getWidth(), area.getHeight(), scale, offset,
                      juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true, juce::SoftwareImageType()) };
        {
            juce::Graphics spriteGraphics (made.image);
            spriteGraphics.addTransform (juce::AffineTransform::scale (scale).translated (offset + juce::Point<float> ((float) margin, (float) margin)));
            paint (spriteGraphics, area.withZeroOrigin());
        }
        made.tiles.reset (made.image.getWidth(), made.image.getHeight());
        made.tiles.classify (made.image, made.image.getBounds());
        sprites.push_back (std::move (made));
        sprite = std::prev (sprites.end());
    }
    LayerBlit::draw (g, sprite->image, (whole - juce::Point<float> ((float) margin, (float) margin)) / scale, scale, &sprite->tiles);
}
