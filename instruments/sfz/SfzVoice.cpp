#include "instruments/sfz/SfzVoice.h"
#include "instruments/sfz/SfzSample.h"

namespace
{
/** Amplitude of a velocity: full at every velocity without tracking, (v / 127)² with full
    tracking; a negative tracking turns the curve over. */
float velocityGain (float trackPercent, int velocity) noexcept
{
    const auto t = trackPercent / 100.0f;
    const auto v = (float) velocity / 127.0f;
    return t >= 0.0f ? 1.0f - t + t * v * v : 1.0f + t * v * v;
}

/** Four-point Hermite interpolation between x0 and x1. */
float interpolate (const float* x, int i, float f) noexcept
{
    const auto xm1 = x[i - 1], x0 = x[i], x1 = x[i + 1], x2 = x[i + 2];
    const auto c1 = 0.5f * (x1 - xm1);
    const auto c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
    const auto c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * f + c2) * f + c1) * f + x0;
}
} // namespace

void SfzVoice::start (const SfzRegion& newRegion, int newNote, int velocity, double outputRate, float bendCents,
                      juce::uint64 order) noexcept
{
    region = &newRegion;
    note = newNote;
    startOrder = order;
    keyDown = true;
    heldByPedal = false;
    position = 0.0;

    const auto cents = (float) (newNote + newRegion.transpose - newRegion.keyCenter) * 100.0f + newRegion.tuneCents;
    baseStep = std::exp2 (cents / 1200.0) * newRegion.sample->sampleRate / outputRate;
    setBend (bendCents);

    const auto gain = juce::Decibels::decibelsToGain (newRegion.volumeDb, -144.0f)
                    * velocityGain (newRegion.ampVeltrack, velocity);
    // centre: both sides at full level; a side falls linearly to silence as the pan leaves it
    leftGain = gain * juce::jmin (1.0f, 1.0f - newRegion.pan / 100.0f);
    rightGain = gain * juce::jmin (1.0f, 1.0f + newRegion.pan / 100.0f);

    envelope.start (outputRate, newRegion.attack, newRegion.hold, newRegion.decay, newRegion.sustain / 100.0f,
                    newRegion.release);
}

void SfzVoice::keyUp (bool pedalDown) noexcept
{
    if (! keyDown || region == nullptr || region->oneShot)
        return;
    keyDown = false;
    if (pedalDown)
        heldByPedal = true;
    else
        envelope.release();
}

void SfzVoice::pedalUp() noexcept
{
    if (heldByPedal)
    {
        heldByPedal = false;
        envelope.release();
    }
}

void SfzVoice::setBend (float cents) noexcept
{
    step = baseStep * std::exp2 (cents / 1200.0);
}

void SfzVoice::stop() noexcept
{
    region = nullptr;
    note = -1;
    envelope.reset();
}

void SfzVoice::render (float* left, float* right, int numFrames) noexcept
{
    if (region == nullptr)
        return;

    const auto& sample = *region->sample;
    const auto* l = sample.channel (0);
    const auto* r = sample.channel (1);
    const auto end = (double) sample.numFrames;

    for (int i = 0; i < numFrames; ++i)
    {
        if (position >= end || ! envelope.isActive())
        {
            stop();
            return;
        }

        const auto index = (int) position;
        const auto fraction = (float) (position - index);
        const auto level = envelope.next();
        left[i] += interpolate (l, index, fraction) * level * leftGain;
        right[i] += interpolate (r, index, fraction) * level * rightGain;
        position += step;
    }

    if (position >= end || ! envelope.isActive())
        stop();
}
