#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

// Plays the sampled electric pianos. The audio thread renders under a try-lock; the message
// thread loads instruments and prepares the player.
class SampledInstrument
{
public:
    /** Renders the block into the buffer; false, leaving the buffer alone, when it cannot play it. */
    bool render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, float gain);

    /** Applies the stored rate and block size; called only when the lock is free. */
    void prepare();

    /** Any thread: an instrument is loaded (its voices may sound). */
    bool isLoaded() const noexcept { return false; }

    std::atomic<double> sampleRate { 48000.0 };
    std::atomic<int> blockSize { 1024 };
    float reverbAmount = 0.15f;
    juce::CriticalSection lock;
};
