/*
 * Weights a channel's samples with two biquads in series. design must run first for the sample
 * rate; process then carries filter state from sample to sample, so audio has to arrive in order.
 */
#include "engine/dsp/KWeightingFilter.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double shelfGainDb = 3.999843853973347;
constexpr double shelfBandExponent = 0.4996667741545416;
constexpr double shelfQ = 0.7071752369554196;
constexpr double highPassQ = 0.5003270373238773;
} // namespace

void KWeightingFilter::design (double sampleRate)
{
    shelf = {};
    highPass = {};

    if (sampleRate >= 2.0 * shelfHz)
    {
        const auto k = std::tan (std::numbers::pi * shelfHz / sampleRate);
        // vh is the gain at Nyquist, about 1.585, while the gain at 0 Hz stays 1.
        const auto vh = std::pow (10.0, shelfGainDb / 20.0);
        const auto vb = std::pow (vh, shelfBandExponent);
        const auto a0 = 1.0 + k / shelfQ + k * k;
        shelf.b0 = (vh + vb * k / shelfQ + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / shelfQ + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / shelfQ + k * k) / a0;
    }

    const auto k = std::tan (std::numbers::pi * highPassHz / sampleRate);
    const auto a0 = 1.0 + k / highPassQ + k * k;
    // These sum to 0, which blocks DC. They are not divided by a0, so the gain at Nyquist is a0,
    // about 1.005 at 48 kHz.
    highPass.b0 = 1.0;
    highPass.b1 = -2.0;
    highPass.b2 = 1.0;
    highPass.a1 = 2.0 * (k * k - 1.0) / a0;
    highPass.a2 = (1.0 - k / highPassQ + k * k) / a0;
}

float KWeightingFilter::process (float sample) noexcept
{
    const auto shelved = (float) shelf.process ((double) sample);
    return (float) highPass.process ((double) shelved);
}
