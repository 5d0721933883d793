#pragma once
#include <juce_core/juce_core.h>

// The synth's sine of a phase held as a fraction of 2^32 per cycle, so that phases wrap by
// themselves and the octave is an exact doubling. Odd minimax polynomial of degree 9 on a quarter
// cycle: at most 2.1e-7 from the true sine, far below a 16-bit step (3e-5). Written for the
// vectoriser: no branch and no table. Any thread.
namespace phasesine
{
/** Cycles per unit of phase. */
constexpr float cyclesPerStep = 1.0f / 4294967296.0f;

/** Coefficients of sin (2 pi t) as t (c1 + c3 t^2 + c5 t^4 + c7 t^6 + c9 t^8), |t| <= 1/4. */
constexpr float c1 = 6.283185160089f, c3 = -41.34165503142f, c5 = 81.60100407326f, c7 = -76.54978229363f,
                c9 = 39.53670606602f;

inline float sine (juce::uint32 phase) noexcept
{
    // Half a cycle minus the phase has the same sine (sin (pi - x) = sin x); it brings the outer
    // quarters into [-1/4, 1/4] cycles, still in whole steps, so nothing is lost before the
    // conversion.
    const auto outer = ((phase + 0x40000000u) & 0x80000000u) != 0;
    const auto folded = outer ? 0x80000000u - phase : phase;
    const auto t = (float) (juce::int32) folded * cyclesPerStep;
    const auto t2 = t * t;
    return t * (c1 + t2 * (c3 + t2 * (c5 + t2 * (c7 + t2 * c9))));
}
} // namespace phasesine
