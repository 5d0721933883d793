#pragma once
#include <juce_graphics/juce_graphics.h>

#include <vector>

// Gaussian blur of a single-channel mask, approximated by three box passes each way, as the drop
// shadows use it. A radius is a blur radius in pixels: the Gaussian's deviation is half of it.
// Any thread, one mask at a time.
namespace MaskBlur
{
/** How many pixels the blur of that radius spreads beyond the shape. */
int extent (float radius);

/** Blurs the mask in place; pixels outside it count as empty. */
void apply (juce::Image& mask, float radius);

/** Blurs one line of mask values in place as apply blurs each row (or column); values beyond
    the ends count as empty. */
void applyToLine (juce::uint8* values, int count, float radius);

/** The same blur kept in 256ths of a level, row after row: sums of such blurs do not gather the
    rounding of each to whole levels. */
void applyFine (const juce::Image& mask, float radius, std::vector<juce::uint16>& blurred);
} // namespace MaskBlur
