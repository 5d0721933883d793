#pragma once
#include "canvas/kit/layers/VectorClones.h"

#include <juce_core/juce_core.h>

// Premultiplied ARGB "over" in plain integers (PixelARGB::blend's sums, saturated), for loops
// that write straight into a software renderer's target: one pixel, a row over a row, one colour
// over a row. An RGB target keeps its fourth byte (keptBits 0xff000000). Any thread.
namespace PixelBlend
{
/** Source over target, both premultiplied. */
inline juce::uint32 over (juce::uint32 source, juce::uint32 target, juce::uint32 keptBits) noexcept
{
    const auto alpha = 0x100u - (source >> 24);
    const auto rb = (source & 0x00ff00ffu) + ((((target & 0x00ff00ffu) * alpha) >> 8) & 0x00ff00ffu);
    const auto ag = ((source >> 8) & 0x00ff00ffu) + (((((target >> 8) & 0x00ff00ffu) * alpha) >> 8) & 0x00ff00ffu);
    const auto clampedRb = (rb | (0x01000100u - ((rb >> 8) & 0x00ff00ffu))) & 0x00ff00ffu;
    const auto clampedAg = (ag | (0x01000100u - ((ag >> 8) & 0x00ff00ffu))) & 0x00ff00ffu;
    const auto blended = clampedRb | (clampedAg << 8);
    return (blended & ~keptBits) | (target & keptBits);
}

/** A premultiplied colour times an opacity of 0..256. */
inline juce::uint32 scaled (juce::uint32 colour, juce::uint32 opacity) noexcept
{
    return (((colour & 0x00ff00ffu) * opacity >> 8) & 0x00ff00ffu) | ((((colour >> 8) & 0x00ff00ffu) * opacity) & 0xff00ff00u);
}

/** Blends count pixels of source over target, several at a time. */
void row (juce::uint32* __restrict target, const juce::uint32* __restrict source, int count, juce::uint32 keptBits) noexcept;

/** Blends one colour over count pixels of target, several at a time. */
void colourRow (juce::uint32* __restrict target, juce::uint32 colour, int count, juce::uint32 keptBits) noexcept;

/** Blends source over the pixels of target (row y of a picture) whose top, tops[i], the row has
    reached; the others stay as they are. The source is premultiplied: no channel above its alpha. */
void rowFromTops (juce::uint32* __restrict target, const juce::uint32* __restrict source, const int* __restrict tops, int y, int count,
                  juce::uint32 keptBits) noexcept;

/** Blends one colour, scaled by each pixel's opacity of 0..256 as scaled() scales it, over count
    pixels of target. */
void colourRowAt (juce::uint32* __restrict target, juce::uint32 colour, const juce::uint32* __restrict opacities, int count,
                  juce::uint32 keptBits) noexcept;

/** Blends eight columns of pixels, rows of them stride pixels apart from target on: pixel i of row
    r gets colours[r * 8 + i], scaled by opacities[r * 8 + i] of 0..256 as scaled() scales it, over
    it. Rows whose opacities are all 0 are not touched. The colours are premultiplied. */
void eightColumns (juce::uint32* target, int stride, const juce::uint32* colours, const juce::uint32* opacities, int rows,
                   juce::uint32 keptBits) noexcept;
} // namespace PixelBlend
