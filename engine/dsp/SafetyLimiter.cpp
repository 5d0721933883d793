#include "engine/dsp/SafetyLimiter.h"

void SafetyLimiter::prepare (double sampleRate) noexcept
{
    fall = (float) std::exp (-1.0 / (releaseSeconds * juce::jmax (1.0, sampleRate)));
    reset();
}

float SafetyLimiter::limitedLevel (float peakLevel) noexcept
{
    if (peakLevel <= knee)
        return peakLevel;
    // slope 1 at the knee, approaching 1 as the peak grows
    const auto over = (peakLevel - knee) / (1.0f - knee);
    return knee + (1.0f - knee) * over / (1.0f + over);
}

void SafetyLimiter::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (numChannels < 1 || numSamples < 1)
        return;

    // Nothing to do while the block stays under the knee and no earlier peak is still recovering:
    // the gain is 1 whatever the follower would read.
    if (peak <= knee)
    {
        auto loudest = 0.0f;
        for (int c = 0; c < numChannels; ++c)
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (channels[c], numSamples);
            loudest = juce::jmax (loudest, range.getEnd(), -range.getStart());
        }
        if (loudest <= knee)
            return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        auto level = 0.0f;
        for (int c = 0; c < numChannels; ++c)
            level = juce::jmax (level, std::abs (channels[c][i]));
        peak = juce::jmax (level, peak * fall);

        if (peak <= knee)
            continue;
        const auto gain = limitedLevel (peak) / peak;
        for (int c = 0; c < numChannels; ++c)
            channels[c][i] = juce::jlimit (-1.0f, 1.0f, channels[c][i] * gain);
    }
}
