#pragma once
#include "engine/dsp/BandSplitFilters.h"

// The K-weighting of one channel for loudness: a high shelf of about +4 dB above 1.7 kHz, then a
// high pass at 38 Hz, designed in closed form for any sample rate. Each stage runs in double and
// its output is rounded to float. One per channel; message thread.
class KWeightingFilter
{
public:
    static constexpr double shelfHz = 1681.974450955533;
    static constexpr double highPassHz = 38.13547087602444;

    /** Designs both stages for the rate and clears their state. Below twice the shelf's frequency
        the shelf lies above Nyquist (and designs unstable up to twice that), so it stays flat. */
    void design (double sampleRate);

    float process (float sample) noexcept;

private:
    // Pass-through until designed.
    BandSplitFilters::Section shelf, highPass;
};
