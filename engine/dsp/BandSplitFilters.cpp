/*
 * Splits a signal into three bands, sample by sample, with two low-pass sections run side by side
 * on the same input; prepare() sets their coefficients and clears their state before split() is
 * used.
 */
#include "engine/dsp/BandSplitFilters.h"

#include <cmath>
#include <numbers>

double BandSplitFilters::Section::process (double x) noexcept
{
    const double y = b0 * x + z1;
    // Takes z2 from the previous sample, so it must come before z2 is overwritten.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

void BandSplitFilters::prepare (double sampleRate)
{
    if (sampleRate <= 0.0)
        sampleRate = 48000.0;

    for (size_t i = 0; i < sections.size(); ++i)
    {
        // Low-pass with a Q of 1/sqrt 2 from the audio EQ cookbook.
        const double w0 = 2.0 * std::numbers::pi * crossoverHz[i] / sampleRate;
        const double alpha = std::sin (w0) / 1.41421356;
        const double a0 = 1.0 + alpha;
        const double cosW0 = std::cos (w0);

        auto& s = sections[i];
        s.b0 = (1.0 - cosW0) / 2.0 / a0;
        s.b1 = (1.0 - cosW0) / a0;
        s.b2 = s.b0;
        s.a1 = -2.0 * cosW0 / a0;
        s.a2 = (1.0 - alpha) / a0;
        s.z1 = s.z2 = 0.0;
    }
}

BandSplitFilters::Bands BandSplitFilters::split (double x) noexcept
{
    const double below250 = sections[0].process (x);
    const double below2500 = sections[1].process (x);
    // Subtracting makes the bands add up to x again, apart from rounding.
    return { below250, below2500 - below250, x - below2500 };
}
