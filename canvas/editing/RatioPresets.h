#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

/** A window shape the edit bar offers: its menu text and width over height, 0 meaning free. */
struct RatioPreset
{
    const char* label;
    double ratio;
};

// The ratios of the edit bar's menu, in menu order; a row's menu item id is its index + 1.
// Constant data.
inline constexpr std::array<RatioPreset, 6> ratioPresets { {
    { "Free", 0.0 },
    { "16:9", 16.0 / 9.0 },
    { "9:16", 0.5625 },
    { "1:1", 1.0 },
    { "4:5", 0.8 },
    { "4:3", 4.0 / 3.0 },
} };

/** Equal within rounding: a difference of at most the smallest normal double, or of at most the
    larger magnitude times the double epsilon (JUCE 7's approximatelyEqual scales by the larger
    signed value instead). */
inline bool ratiosMatch (double a, double b) noexcept
{
    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<double>::min()
        || difference <= std::max (std::abs (a), std::abs (b)) * std::numeric_limits<double>::epsilon();
}

/** The index of the first preset whose ratio matches, or -1. */
inline int findRatioPreset (double ratio) noexcept
{
    for (size_t i = 0; i < ratioPresets.size(); ++i)
        if (ratiosMatch (ratioPresets[i].ratio, ratio))
            return (int) i;
    return -1;
}
