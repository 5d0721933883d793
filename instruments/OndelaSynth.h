#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

// The built-in synth. Voices, stealing and pedals are JUCE's; the processor stores the
// synthVolume setting in gain. Audio thread renders, message thread sets the gain.
class OndelaSynth : public juce::Synthesiser
{
public:
    float gain = 0.7f;
};
