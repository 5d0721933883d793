#pragma once
#include "engine/dsp/LinearEnvelope.h"

#include <juce_audio_basics/juce_audio_basics.h>

class OndelaSynth;

// One voice of the built-in synth: a two-operator FM pair in a 1:1 ratio plus a partial an octave
// up, with a piano-like decay. JUCE's Synthesiser starts, stops and renders it on the audio thread;
// it renders a stretch of samples at a time, its envelopes into arrays first.
class OndelaVoice : public juce::SynthesiserVoice
{
public:
    //==============================================================================
    explicit OndelaVoice (OndelaSynth& owner);
    ~OndelaVoice() override = default;

    //==============================================================================
    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int pitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    // the synth has no pitch bend and no modulation controls
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    /** Adds the voice into every channel of the buffer. */
    void renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) override;
    using SynthesiserVoice::renderNextBlock;

    //==============================================================================
    /** What the last note-on set: the carrier's frequency, the velocity's gain, the octave
        partial's level and the decay time of the amplitude. */
    double getFrequency() const noexcept { return frequency; }
    float getVelocityGain() const noexcept { return velocityGain; }
    float getPartialLevel() const noexcept { return partialLevel; }
    float getDecaySeconds() const noexcept { return ampEnvelope.getParameters().decay; }

    /** Samples rendered at a time, into arrays on the stack. */
    static constexpr int stretch = 256;

private:
    //==============================================================================
    /** Writes (not adds) the next numSamples samples, at most a stretch. */
    void renderStretch (float* out, int numSamples) noexcept;

    //==============================================================================
    OndelaSynth& owner;

    double frequency = 0.0;
    /** Carrier and modulator share this phase (1:1 ratio); the partial runs at twice it. In
        2^-32 cycles, so a phase wraps by itself. */
    juce::uint32 phase = 0, phaseStep = 0;

    LinearEnvelope ampEnvelope, modEnvelope;
    float velocityGain = 0.0f;
    float partialLevel = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndelaVoice)
};
