#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

// The built-in synth's one sound: it plays every note on every channel and holds no data.
// Made by the synth on the message thread; read by its voices on the audio thread.
class OndelaSound : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};
