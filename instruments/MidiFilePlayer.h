#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

// Plays a loaded MIDI file into the processor's blocks. The audio thread reads and advances the
// play position; the message thread raises the seek and stop requests.
class MidiFilePlayer
{
public:
    /** Stores a rate above zero and forgets every held note. */
    void prepareToPlay (double newSampleRate);

    double sampleRate = 44100.0;
    bool playing = false;
    std::atomic<bool> stopRequested { false };
    std::atomic<juce::uint32> changeCounter { 0 };
};
