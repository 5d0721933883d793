#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// The program's own instrument: twelve FM voices with JUCE's voice allocation, stealing, pedals
// and event splitting. The audio thread renders; the message thread sets the gain.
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

protected:
    /** JUCE's stealing rules, without the heap: JUCE 7.0.5 frees and regrows its list of
        candidates at every steal, on the audio thread. */
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* sound, int midiChannel,
                                              int midiNoteNumber) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndelaSynth)
};
