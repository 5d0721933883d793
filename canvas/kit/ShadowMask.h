#pragma once
#include <juce_graphics/juce_graphics.h>

// One shadow layer's blurred mask: the outline's coverage, grown or shrunk by the spread and
// blurred, made only for the part of the layer that is asked for. A wide blur has no fine detail,
// so above largestExactRadius the mask is drawn and blurred at 1/reduction of the resolution and
// sampled back up bilinearly; up to it every physical pixel is its own. Positions and regions are
// in physical pixels from the outline's origin. Any thread, one mask at a time.
class ShadowMask
{
public:
    /** Blur radii up to this many physical pixels keep the full resolution. */
    static constexpr float largestExactRadius = 32.0f;

    /** Physical pixels per mask pixel along each axis for a blur of that radius. */
    static int reductionFor (float radius);

    ShadowMask() = default;

    /** A mask of the outline (in the shape's units, scale physical pixels each), spread by that
        much in the same units (a negative spread shrinks it) and blurred by the radius in physical
        pixels. Nothing is drawn until render. */
    ShadowMask (juce::Path outline, float scale, float radius, float spread);

    /** Where the mask can be anything but empty. */
    juce::Rectangle<int> getReach() const noexcept { return reach; }

    /** True while it has pixels from an earlier render. */
    bool hasPixels() const noexcept { return pixels.isValid(); }

    /** True when every pixel of the region the mask can light has been made. */
    bool covers (juce::Rectangle<int> region) const;

    /** Makes the region's pixels, keeping those of the region made before. */
    void render (juce::Rectangle<int> region);

    /** Blends the mask in the colour onto the target's pixels in the region (which must lie
        within the target; the target's top-left pixel is at targetOrigin). */
    void blendOnto (juce::Image::BitmapData& target, juce::Point<int> targetOrigin, juce::Rectangle<int> region, juce::Colour colour) const;

private:
    /** The mask pixels bilinear sampling reads for the region, in mask pixels. */
    juce::Rectangle<int> samplesFor (juce::Rectangle<int> region) const;

    juce::Path outline;
    float scale = 1.0f;
    float radius = 0.0f;
    float spread = 0.0f;
    int reduction = 1;
    juce::Rectangle<int> reach;

    juce::Image pixels;                    // blurred coverage, one value per reduction² pixels
    juce::Point<int> pixelsOrigin;         // in mask pixels from the outline's origin
    juce::Rectangle<int> covered;          // what the pixels serve
};
