#pragma once
#include <cmath>
#include <span>

// How a choice row of numbered items shows a stored value that need not be one of them. Pure.

/** The first item equal to the value's whole-number part, or the first item when none is. */
inline int itemOfWholePart (float value, std::span<const float> items)
{
    const auto whole = std::trunc (value);
    for (size_t i = 0; i < items.size(); ++i)
        if (whole == items[i])
            return (int) i;
    return 0;
}
