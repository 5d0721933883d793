#pragma once
#include <array>

// The loudness widget's last 30 block powers (one block is 100 ms of audio), behind its LUFS and
// RMS readouts. Written and read by the loudness widget on the message thread.
struct LoudnessHistory
{
    static constexpr int capacity = 30;

    /** Mean K-weighted power of the newest min(n, count) blocks; 0 when there is none. */
    double meanLoudness (int n) const noexcept;

    /** Mean plain power of the newest min(n, count) blocks; 0 when there is none. */
    double meanPower (int n) const noexcept;

    // The owner advances newest by one (mod capacity), writes both rings there and raises count.
    std::array<double, capacity> kWeightedPower {};
    std::array<double, capacity> plainPower {};
    int newest = 0;
    int count = 0;

private:
    double meanOfNewest (const std::array<double, capacity>& ring, int n) const noexcept;
};
