#pragma once
#include <array>

// Two low-pass biquads that split audio into low, mid and high bands for band colouring. Owned by
// the waveform, oscilloscope and stereometer widgets and run in their tick on the message thread.
struct BandSplitFilters
{
    /** One low-pass section in transposed direct form II, coefficients divided by a0. */
    struct Section
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double z1 = 0.0, z2 = 0.0;

        double process (double x) noexcept;
    };

    struct Bands
    {
        double low, mid, high;
    };

    static constexpr std::array<double, 2> crossoverHz { 250.0, 2500.0 };

    /** Designs both sections for the rate (48000 when it is not positive) and clears their state. */
    void prepare (double sampleRate);

    /** Runs both sections on x: low below the first crossover, high above the second. */
    Bands split (double x) noexcept;

    std::array<Section, 2> sections;
};
