/*
 * Averages the newest entries of either power ring, walking back from the latest block.
 */
#include "engine/dsp/LoudnessHistory.h"

#include <algorithm>

double LoudnessHistory::meanLoudness (int n) const noexcept
{
    return meanOfNewest (kWeightedPower, n);
}

double LoudnessHistory::meanPower (int n) const noexcept
{
    return meanOfNewest (plainPower, n);
}

double LoudnessHistory::meanOfNewest (const std::array<double, capacity>& ring, int n) const noexcept
{
    const int entries = std::min (n, count);
    if (entries <= 0)
        return 0.0;

    double sum = 0.0;
    // The second modulo wraps negative indices: newest = 1 and k = 3 give -2, which becomes 28.
    for (int k = 0; k < entries; ++k)
        sum += ring[(size_t) (((newest - k) % capacity + capacity) % capacity)];
    return sum / entries;
}
