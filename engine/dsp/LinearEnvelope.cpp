#include "instruments/sfz/SfzEnvelope.h"

void SfzEnvelope::start (double sampleRate, float attack, float hold, float decay, float sustain, float release) noexcept
{
    const auto samples = [sampleRate] (float seconds) { return (int) std::lround (seconds * sampleRate); };
    attackSamples = samples (attack);
    holdSamples = samples (hold);
    decaySamples = samples (decay);
    releaseSamples = samples (release);
    sustainLevel = juce::jlimit (0.0f, 1.0f, sustain);
    level = 0.0f;
    enter (Stage::attack);
}

void SfzEnvelope::release() noexcept
{
    if (stage != Stage::idle && stage != Stage::release)
        enter (Stage::release);
}

float SfzEnvelope::next() noexcept
{
    switch (stage)
    {
        case Stage::idle:
        case Stage::sustain:
            return level;

        case Stage::attack:
        case Stage::decay:
        case Stage::release:
            level += step;
            break;

        case Stage::hold:
            break;
    }

    const auto value = level;
    if (--samplesLeft <= 0)
    {
        constexpr Stage after[] { Stage::idle, Stage::hold, Stage::decay, Stage::sustain, Stage::sustain, Stage::idle };
        enter (after[(size_t) stage]);
    }
    return juce::jlimit (0.0f, 1.0f, value);
}

void SfzEnvelope::enter (Stage next) noexcept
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
            level = 1.0f;
            if (holdSamples < 1)
                return enter (Stage::decay);
            samplesLeft = holdSamples;
            return;

        case Stage::decay:
            return ramp (decaySamples, sustainLevel, Stage::sustain);

        case Stage::sustain:
            level = sustainLevel;
            return;

        case Stage::release:
            return ramp (releaseSamples, 0.0f, Stage::idle);
    }
}

void SfzEnvelope::ramp (int samples, float target, Stage instead) noexcept
{
    if (samples < 1)
        return enter (instead);
    samplesLeft = samples;
    step = (target - level) / (float) samples;
}
