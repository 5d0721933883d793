/*
 * Compares phasesine::sine, whose 32-bit phase spans one cycle, with the true sine: one test
 * sweeps the cycle for the worst error, the other checks eight known points.
 */
#include "instruments/synth/PhaseSine.h"

#include <gtest/gtest.h>

namespace
{
double exactSine (juce::uint32 phase) { return std::sin (juce::MathConstants<double>::twoPi * (double) phase / 4294967296.0); }
} // namespace

TEST (PhaseSine, StaysFarBelowASixteenBitStepFromTheTrueSine)
{
    // every 997th phase of the whole cycle, and the points around the quarters where it folds
    double worst = 0.0;
    juce::uint32 worstAt = 0;
    const auto check = [&] (juce::uint32 phase)
    {
        const auto error = std::abs (phasesine::sine (phase) - exactSine (phase));
        if (error > worst)
        {
            worst = error;
            worstAt = phase;
        }
    };
    // The counter has 64 bits because a 32-bit one would wrap before reaching 2^32 and the loop
    // would never end.
    for (juce::uint64 phase = 0; phase < (1ull << 32); phase += 997)
        check ((juce::uint32) phase);
    for (const juce::uint32 quarter : { 0u, 0x40000000u, 0x80000000u, 0xc0000000u })
        for (juce::uint32 near = 0; near < 2000; ++near)
        {
            check (quarter + near);
            // At quarter 0 this wraps round the cycle: 0 - 1 is 0xffffffff, the last phase.
            check (quarter - near);
        }

    EXPECT_LT (worst, 2.5e-7) << "at phase " << worstAt << "; a 16-bit step is 3.05e-5";
}

TEST (PhaseSine, MeetsTheSineAtItsLandmarks)
{
    struct Case { juce::uint32 phase; float value; };
    // At 0xffffffff, one step short of a full cycle, the sine is about -1.5e-9, so 0 is well
    // within the tolerance.
    constexpr Case cases[] {
        { 0u, 0.0f }, { 0x20000000u, 0.70710678f }, { 0x40000000u, 1.0f }, { 0x60000000u, 0.70710678f },
        { 0x80000000u, 0.0f }, { 0xa0000000u, -0.70710678f }, { 0xc0000000u, -1.0f }, { 0xffffffffu, 0.0f },
    };
    for (const auto& row : cases)
        EXPECT_NEAR (phasesine::sine (row.phase), row.value, 2.5e-7f) << "phase " << row.phase;
}
