#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

// Keeps an instrument's output inside ±1 before it reaches the mix. Below the knee (-3 dBFS) it
// leaves every sample as it is; above it the gain follows the peak at once, with no look-ahead and
// so no latency, bends the level softly towards 1 and recovers over a quarter of a second. The
// channels share one gain. Allocates nothing. Audio thread of the instrument that owns it.
class SafetyLimiter
{
public:
    //==============================================================================
    static constexpr float knee = 0.70794578f; // -3 dBFS
    static constexpr float releaseSeconds = 0.25f;

    /** Sets the recovery for the rate and forgets the last peak. */
    void prepare (double sampleRate) noexcept;
    void reset() noexcept { peak = 0.0f; }

    /** Limits the samples of the channels in place. */
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    /** The level a peak comes out at: itself up to the knee, then bent towards 1. */
    static float limitedLevel (float peakLevel) noexcept;

private:
    //==============================================================================
    float peak = 0.0f;
    float fall = 0.99f;
};
