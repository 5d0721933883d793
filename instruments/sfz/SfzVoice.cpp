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

/** Four-point Hermite interpolation of a channel between frames i and i + 1 at each index i and
    fraction, times the level. The four points are read first, so that the arithmetic vectorises. */
void interpolate (const float* x, const int* indices, const float* fractions, const float* levels, float* out,
                  int numFrames) noexcept
{
    float xm1[SfzVoice::stretch], x0[SfzVoice::stretch], x1[SfzVoice::stretch], x2[SfzVoice::stretch];
    for (int i = 0; i < numFrames; ++i)
    {
        const auto* points = x + indices[i];
        xm1[i] = points[-1];
        x0[i] = points[0];
        x1[i] = points[1];
        x2[i] = points[2];
    }

    for (int i = 0; i < numFrames; ++i)
    {
        const auto f = fractions[i];
        const auto c1 = 0.5f * (x1[i] - xm1[i]);
        const auto c2 = xm1[i] - 2.5f * x0[i] + 2.0f * x1[i] - 0.5f * x2[i];
        const auto c3 = 0.5f * (x2[i] - xm1[i]) + 1.5f * (x0[i] - x1[i]);
        out[i] = (((c3 * f + c2) * f + c1) * f + x0[i]) * levels[i];
    }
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

    envelope.start ({ newRegion.attack, newRegion.hold, newRegion.decay, newRegion.sustain / 100.0f, newRegion.release },
                    outputRate);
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
    for (int done = 0; done < numFrames && region != nullptr;)
    {
        // frames i from here with position + i x step still inside the sample
        const auto end = (double) region->sample->numFrames;
        const auto inside = position < end ? std::ceil ((end - position) / step) : 0.0;
        const auto count = (int) juce::jmin ((double) juce::jmin (stretch, numFrames - done), inside);
        if (count < 1)
            return stop();

        renderStretch (left + done, right + done, count);
        done += count;
        if (! envelope.isActive() || position >= end)
            stop();
    }
}

void SfzVoice::renderStretch (float* left, float* right, int numFrames) noexcept
{
    // In passes over arrays, so that the compiler vectorises all but the reading of the sample.
    float levels[stretch], fractions[stretch], values[stretch];
    int indices[stretch];
    envelope.render (levels, numFrames);

    const auto from = position, by = step;
    for (int i = 0; i < numFrames; ++i)
    {
        const auto at = from + by * i;
        indices[i] = (int) at;
        fractions[i] = (float) (at - (double) indices[i]);
    }
    position = from + by * numFrames;

    const auto& sample = *region->sample;
    const auto* l = sample.channel (0);
    const auto* r = sample.channel (1);
    interpolate (l, indices, fractions, levels, values, numFrames);
    juce::FloatVectorOperations::addWithMultiply (left, values, leftGain, numFrames);
    if (r != l)
        interpolate (r, indices, fractions, levels, values, numFrames);
    juce::FloatVectorOperations::addWithMultiply (right, values, rightGain, numFrames);
}
