/*
 * Produces envelope levels as a chain of straight lines. start and release choose a stage through
 * enter, which sets up a line or passes on to the next stage when the length is zero; render walks
 * the line and calls enter again at its end. Idle and sustain have no line and hold their level.
 */
#include "engine/dsp/LinearEnvelope.h"

void LinearEnvelope::start (const Parameters& newParameters, double sampleRate) noexcept
{
    parameters = newParameters;
    parameters.sustain = juce::jlimit (0.0f, 1.0f, parameters.sustain);
    // Negative times count as 0, and rounding is to the nearest sample: 0.01 s at 48000 Hz gives
    // 480.
    const auto samples = [sampleRate] (float seconds) { return (int) std::lround (juce::jmax (0.0f, seconds) * sampleRate); };
    attackSamples = samples (parameters.attack);
    holdSamples = samples (parameters.hold);
    decaySamples = samples (parameters.decay);
    releaseSamples = samples (parameters.release);
    level = 0.0f;
    enter (Stage::attack);
}

void LinearEnvelope::release() noexcept
{
    if (stage == Stage::idle || stage == Stage::release)
        return;
    // With no level to fall from, a release would only write zeros and keep the voice active.
    if (level <= 0.0f)
        return enter (Stage::idle);
    enter (Stage::release);
}

void LinearEnvelope::reset() noexcept
{
    stage = Stage::idle;
    level = 0.0f;
}

void LinearEnvelope::render (float* levels, int numSamples) noexcept
{
    for (int done = 0; done < numSamples;)
    {
        if (stage == Stage::idle || stage == Stage::sustain)
        {
            std::fill (levels + done, levels + numSamples, level);
            return;
        }

        // A stretch of one straight line (flat while holding), each level reckoned from the
        // line's start, so that how a block is split changes nothing.
        const auto count = juce::jmin (numSamples - done, stageLength - stagePosition);
        // The first level written is already one step along: an attack of 4 samples writes 0.25,
        // 0.5, 0.75 and 1.
        const auto from = stageStart, by = step;
        const auto first = stagePosition + 1;
        auto* out = levels + done;
        for (int i = 0; i < count; ++i)
            out[i] = from + by * (float) (first + i);

        done += count;
        stagePosition += count;
        level = from + by * (float) stagePosition;
        if (stagePosition == stageLength)
        {
            // Indexed by Stage, so its order must follow the enum's.
            constexpr Stage after[] { Stage::idle, Stage::hold, Stage::decay, Stage::sustain, Stage::sustain, Stage::idle };
            enter (after[(size_t) stage]);
        }
    }
}

void LinearEnvelope::enter (Stage next) noexcept
{
    stage = next;
    switch (stage)
    {
        case Stage::idle:
            level = 0.0f;
            return;

        case Stage::attack:
            return ramp (attackSamples, 1.0f, Stage::hold);

        case Stage::hold:
            // Set exactly, so that no rounding left by the attack carries into the hold or decay.
            level = 1.0f;
            if (holdSamples < 1)
                return enter (Stage::decay);
            return line (holdSamples, 1.0f);

        case Stage::decay:
            return ramp (decaySamples, parameters.sustain, Stage::sustain);

        case Stage::sustain:
            level = parameters.sustain;
            return;

        case Stage::release:
            return ramp (releaseSamples, 0.0f, Stage::idle);
    }
}

void LinearEnvelope::ramp (int samples, float target, Stage instead) noexcept
{
    // Jumps to the target and moves on, which also keeps line from dividing by zero. Each stage
    // that draws a line therefore lasts at least one sample, and render always advances.
    if (samples < 1)
    {
        level = target;
        return enter (instead);
    }
    line (samples, target);
}

void LinearEnvelope::line (int samples, float target) noexcept
{
    stageStart = level;
    stagePosition = 0;
    stageLength = samples;
    step = (target - level) / (float) samples;
}
