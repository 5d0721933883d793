#pragma once
#include "engine/dsp/SafetyLimiter.h"
#include "instruments/synth/OndelaVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

// The program's own instrument: twelve FM voices with JUCE's voice allocation, stealing, pedals
// and event splitting, mixed in one channel that passes a safety limiter on its way to every
// output channel. The audio thread renders; the message thread sets the gain.
class OndelaSynth : public juce::Synthesiser
{
public:
    //==============================================================================
    OndelaSynth();
    ~OndelaSynth() override;

    //==============================================================================
    static constexpr int numVoices = 12;

    /** The synthVolume setting, multiplied into every voice; written by the message thread,
        read once per voice and block by the audio thread. */
    std::atomic<float> gain { 0.7f };

    void setCurrentPlaybackSampleRate (double newRate) override;

protected:
    /** JUCE's stealing rules, without the heap: JUCE 7.0.5 frees and regrows its list of
        candidates at every steal, on the audio thread. */
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* sound, int midiChannel,
                                              int midiNoteNumber) const override;

    /** The voices are mono: they add into one channel, which is limited and then added into
        every channel of the output. */
    void renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    using Synthesiser::renderVoices;

private:
    //==============================================================================
    std::array<float, OndelaVoice::stretch> mixSamples {};
    float* mixChannel[1] { mixSamples.data() };
    juce::AudioBuffer<float> mix { mixChannel, 1, OndelaVoice::stretch };
    SafetyLimiter limiter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndelaSynth)
};
