#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

class OndelaSynth;

// One voice of the built-in synth: a two-operator FM pair in a 1:1 ratio plus a partial an octave
// up, with a piano-like decay. JUCE's Synthesiser starts, stops and renders it on the audio thread.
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
    void renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) override;
    using SynthesiserVoice::renderNextBlock;

    //==============================================================================
    /** What the last note-on set: the carrier's frequency, the velocity's gain, the octave
        partial's level and the decay time of the amplitude. */
    double getFrequency() const noexcept { return carrierIncrement * getSampleRate(); }
    float getVelocityGain() const noexcept { return velocityGain; }
    float getPartialLevel() const noexcept { return partialLevel; }
    float getDecaySeconds() const noexcept { return ampEnvelope.getParameters().decay; }

private:
    //==============================================================================
    OndelaSynth& owner;

    // Phases in cycles (0 to 1) and their steps in cycles per sample.
    double carrierPhase = 0.0, partialPhase = 0.0, modulatorPhase = 0.0;
    double carrierIncrement = 0.0, partialIncrement = 0.0, modulatorIncrement = 0.0;

    juce::ADSR ampEnvelope, modEnvelope;
    float velocityGain = 0.0f;
    float partialLevel = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndelaVoice)
};
