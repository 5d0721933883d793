#pragma once
#include <juce_graphics/juce_graphics.h>

// One shadow layer's blurred mask: the outline's coverage, grown or shrunk by the spread and
// blurred, made only for the part of the layer that is asked for. A wide blur has no fine detail,
// so from largestExactRadius on the mask is drawn and blurred at 1/reduction of the resolution and
// sampled back up bilinearly; up to it every physical pixel is its own. Positions and regions are
// in physical pixels from the outline's origin. Any thread, one mask at a time.
class ShadowMask
{
public:
    /** Blur radii below this many physical pixels keep the full resolution. */
    static constexpr float largestExactRadius = 32.0f;

    /** Physical pixels per mask pixel along each axis for a blur of that radius: a power of two. */
    static int reductionFor (float radius);

    ShadowMask() = default;

    /** A mask of the outline (in the shape's units, scale physical pixels each), spread by that
        much in the same units (a negative spread shrinks it) and blurred by the radius in physical
        pixels. Nothing is drawn until render. */
    ShadowMask (juce::Path outline, float scale, float radius, float spread);

    /** Where the mask can be anything but empty (a multiple of the reduction). */
    juce::Rectangle<int> getReach() const noexcept { return reach; }

    int getReduction() const noexcept { return reduction; }

    /** True while it has pixels from an earlier render. */
    bool hasPixels() const noexcept { return pixels.isValid(); }

    /** True when every pixel of the region the mask can light has been made. */
    bool covers (juce::Rectangle<int> region) const;

    /** Makes the region's pixels, keeping those of the region made before. */
    void render (juce::Rectangle<int> region);

    /** Blends a rendered mask in a colour onto rows of pixels, one row of a region at a time
        from top to bottom, so that the layers of a shadow are blended into each row in one pass. */
    class RowBlender
    {
    public:
        /** The region is in units of that many physical pixels (a divisor of the mask's
            reduction), and must be covered (see covers). */
        RowBlender (const ShadowMask& mask, juce::Rectangle<int> region, juce::Colour colour, int unit = 1);

        /** The part of the region the mask can light, in units. */
        juce::Rectangle<int> getRegion() const noexcept { return region; }

        /** Blends row y of the region onto the pixels, the first of them at the region's left edge. */
        void blend (int y, juce::uint32* pixels);

    private:
        void widen (int maskRow, std::vector<juce::uint32>& row);

        const ShadowMask& mask;
        int unit, reduction;   // physical pixels per unit, units per mask pixel
        juce::Rectangle<int> region, samples;
        juce::uint32 colour32 = 0;
        const juce::uint8* maskData = nullptr;
        int maskLineStride = 0;
        std::vector<juce::uint32> columnIndex, columnWeight, padded, upper, lower;
        int firstInside = 0, endInside = 0;
        int upperRow;
    };

private:
    /** The pixels bilinear sampling reads for the region, in pixels that many times larger. */
    static juce::Rectangle<int> samplesFor (juce::Rectangle<int> region, int factor);

    juce::Path outline;
    float scale = 1.0f;
    float radius = 0.0f;
    float spread = 0.0f;
    int reduction = 1;
    juce::Rectangle<int> reach;   // a multiple of the reduction

    juce::Image pixels;                    // blurred coverage, one value per reduction² pixels
    juce::Point<int> pixelsOrigin;         // in mask pixels from the outline's origin
    juce::Rectangle<int> covered;          // what the pixels serve
};
