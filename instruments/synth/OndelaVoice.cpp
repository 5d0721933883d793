#include "instruments/synth/OndelaVoice.h"
#include "instruments/synth/OndelaSound.h"
#include "instruments/synth/OndelaSynth.h"
#include "instruments/synth/PhaseSine.h"

namespace
{
/** The carrier's phase shift at full modulation: a peak index of 3 radians, in 2^-32 cycles
    (just under half a cycle, so it fits a signed 32-bit step). */
constexpr float modulationSteps = (float) (3.0 / juce::MathConstants<double>::twoPi * 4294967296.0);

/** The step of a frequency in 2^-32 cycles per sample; whole cycles drop out. */
juce::uint32 phaseStepOf (double frequency, double sampleRate) noexcept
{
    const auto cycles = frequency / sampleRate;
    return (juce::uint32) (juce::uint64) std::llround ((cycles - std::floor (cycles)) * 4294967296.0);
}
} // namespace

OndelaVoice::OndelaVoice (OndelaSynth& synth) : owner (synth)
{
}

bool OndelaVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<OndelaSound*> (sound) != nullptr;
}

void OndelaVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int)
{
    const auto rate = getSampleRate();
    frequency = 440.0 * std::pow (2.0, (midiNoteNumber - 69) / 12.0);
    phase = 0;
    phaseStep = phaseStepOf (frequency, rate);

    velocityGain = 0.5f * std::sqrt (velocity);

    // 0 at the lowest piano key, 1 at the highest; beyond them it keeps going
    const auto k = (float) (midiNoteNumber - 21) / 87.0f;
    partialLevel = 0.15f + 0.2f * k;
    const auto decay = 2.5f - 1.5f * k;

    ampEnvelope.start ({ 0.002f, 0.0f, decay, 0.0f, 0.2f }, rate);
    modEnvelope.start ({ 0.001f, 0.0f, 0.35f * decay, 0.08f * velocity, 0.1f }, rate);
}

void OndelaVoice::stopNote (float, bool allowTailOff)
{
    if (allowTailOff)
    {
        ampEnvelope.release();
        modEnvelope.release();
        // a held note whose sound has died away has nothing left to release
        if (! ampEnvelope.isActive())
            clearCurrentNote();
        return;
    }

    ampEnvelope.reset();
    modEnvelope.reset();
    clearCurrentNote();
}

void OndelaVoice::renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    if (ampEnvelope.isSilent())
        return;

    float samples[stretch];
    for (int done = 0; done < numSamples; done += stretch)
    {
        const auto count = juce::jmin (stretch, numSamples - done);
        renderStretch (samples, count);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::add (buffer.getWritePointer (c, startSample + done), samples, count);
    }

    if (! ampEnvelope.isActive())
        clearCurrentNote();
}

void OndelaVoice::renderStretch (float* out, int numSamples) noexcept
{
    float amp[stretch], modulation[stretch];
    ampEnvelope.render (amp, numSamples);
    modEnvelope.render (modulation, numSamples);

    const auto level = velocityGain * owner.gain.load (std::memory_order_relaxed);
    const auto partialGain = partialLevel;
    auto p = phase;
    const auto by = phaseStep;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto mod = phasesine::sine (p);
        const auto shift = (juce::int32) (modulation[i] * mod * modulationSteps);
        const auto carrier = phasesine::sine (p + (juce::uint32) shift);
        const auto partial = phasesine::sine (p * 2u);
        out[i] = (partialGain * partial + carrier) * amp[i] * level;
        p += by;
    }

    phase = p;
}
