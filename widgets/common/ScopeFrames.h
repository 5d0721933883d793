#pragma once
#include "engine/realtime/ScopeBuffer.h"

#include <vector>

// The newest frames of the scope history that an audio widget reads in its tick, both channels,
// kept between ticks so that a read of the same length allocates nothing. One per widget;
// message thread.
struct ScopeFrames
{
    /** A frame count, rounded and limited to low..high; a count beyond int (a wild rate) gives high. */
    static int windowLength (double frames, int low, int high);

    /** Whether every sample is zero: digital silence, whose analysis needs no transform. */
    static bool allZero (const float* samples, int count) noexcept;

    /** Sizes both channels to count (0 or more) and copies the newest frames into them; zeros
        before the first audio block. */
    void read (const ScopeBuffer& scope, int count);

    int size() const noexcept { return (int) left.size(); }

    std::vector<float> left, right;
};
