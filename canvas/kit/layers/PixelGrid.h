#pragma once
#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Whole blocks of pixels: division that rounds towards minus infinity, so that blocks left of or
// above the origin line up with those right of and below it. Any thread.
namespace pixelgrid
{
/** numerator / denominator rounded down; denominator > 0. */
constexpr int floorDivide (int numerator, int denominator) noexcept
{
    return numerator >= 0 ? numerator / denominator : -((denominator - 1 - numerator) / denominator);
}

/** The nearest whole pixel, halves to the even one, as the keys' edges are placed. */
inline int roundToEven (float value) noexcept
{
    return (int) std::nearbyint (value);
}

/** The smallest rectangle of whole blocks of that size that holds the area. */
inline juce::Rectangle<int> alignedTo (juce::Rectangle<int> area, int unit) noexcept
{
    const auto down = [unit] (int v) { return floorDivide (v, unit) * unit; };
    const auto up = [&] (int v) { return -down (-v); };
    return juce::Rectangle<int>::leftTopRightBottom (down (area.getX()), down (area.getY()), up (area.getRight()), up (area.getBottom()));
}
} // namespace pixelgrid
