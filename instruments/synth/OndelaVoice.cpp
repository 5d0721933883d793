#include "instruments/synth/OndelaVoice.h"
#include "instruments/synth/OndelaSound.h"
#include "instruments/synth/OndelaSynth.h"

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double peakModulationIndex = 3.0;

void advance (double& phase, double increment) noexcept
{
    phase += increment;
    if (phase >= 1.0)
        phase -= 1.0;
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
    const auto frequency = 440.0 * std::pow (2.0, (midiNoteNumber - 69) / 12.0);

    carrierPhase = partialPhase = modulatorPhase = 0.0;
    carrierIncrement = modulatorIncrement = frequency / rate;
    partialIncrement = 2.0 * frequency / rate;

    velocityGain = 0.5f * std::sqrt (velocity);

    // 0 at the lowest piano key, 1 at the highest; beyond them it keeps going
    const auto k = (float) (midiNoteNumber - 21) / 87.0f;
    partialLevel = 0.15f + 0.2f * k;
    const auto decay = 2.5f - 1.5f * k;

    ampEnvelope.setSampleRate (rate);
    ampEnvelope.setParameters ({ 0.002f, decay, 0.0f, 0.2f });
    ampEnvelope.noteOn();

    modEnvelope.setSampleRate (rate);
    modEnvelope.setParameters ({ 0.001f, 0.35f * decay, 0.08f * velocity, 0.1f });
    modEnvelope.noteOn();
}

void OndelaVoice::stopNote (float, bool allowTailOff)
{
    if (allowTailOff)
    {
        ampEnvelope.noteOff();
        modEnvelope.noteOff();
        return;
    }

    ampEnvelope.reset();
    modEnvelope.reset();
    clearCurrentNote();
}

void OndelaVoice::renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    if (! ampEnvelope.isActive())
        return;

    const auto g = owner.gain.load (std::memory_order_relaxed);
    const auto numChannels = buffer.getNumChannels();
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int i = startSample; i < startSample + numSamples; ++i)
    {
        const auto m = modEnvelope.getNextSample();
        const auto mod = std::sin (twoPi * modulatorPhase);
        const auto carrier = std::sin (twoPi * carrierPhase + mod * peakModulationIndex * m);
        const auto partial = std::sin (twoPi * partialPhase);
        const auto a = ampEnvelope.getNextSample();
        const auto s = (float) (partialLevel * partial + carrier) * a * velocityGain * g;

        for (int c = 0; c < numChannels; ++c)
            channels[c][i] += s;

        advance (carrierPhase, carrierIncrement);
        advance (partialPhase, partialIncrement);
        advance (modulatorPhase, modulatorIncrement);
    }

    if (! ampEnvelope.isActive())
        clearCurrentNote();
}
