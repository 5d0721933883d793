#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

// A multichannel float history with a power-of-two capacity sized from seconds and sample rate.
// One writer, the audio thread (write); readers on other threads take the newest frames or
// follow an absolute frame position without a lock. resize and reset run only while the audio
// thread cannot write (prepareToPlay, or with processing suspended).
class HistoryRing
{
public:
    /** Replaces the storage for clamp(seconds, 1, 600) at the rate, at least 32768 frames, with
        max(1, channels) zeroed channels. A ring never resized ignores every call. */
    void resize (double sampleRate, double seconds, int numChannels);

    /** Audio thread: appends min(numFrames, capacity) frames of the first min(channels, numChannels)
        channels; every channel advances by the full count. */
    void write (const float* const* source, int numChannels, int numFrames) noexcept;

    /** The newest min(capacity, written, numFrames) frames, right-aligned after a prefix of zeros;
        returns how many real frames were copied. */
    int readLatest (float* const* dest, int numChannels, int numFrames) const noexcept;

    /** Copies up to numFrames frames from the absolute position onward to the start of dest and
        advances the position; a position older than the ring's oldest frame skips ahead. */
    int readFrom (juce::int64& position, float* const* dest, int numChannels, int numFrames) const noexcept;

    /** Empties the history (frame total back to 0). */
    void reset() noexcept { totalWritten.store (0); }

    /** Exchanges storage, size and history with the other ring; only while neither is written. */
    void swap (HistoryRing& other) noexcept;

    int getCapacity() const noexcept { return capacity; }
    int getNumChannels() const noexcept { return channels; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** Frames written since the last resize or reset; readers' positions count on this scale. */
    juce::int64 getTotalWritten() const noexcept { return totalWritten.load (std::memory_order_acquire); }

private:
    float* channel (int index) noexcept { return samples.data() + (size_t) index * (size_t) capacity; }
    const float* channel (int index) const noexcept { return samples.data() + (size_t) index * (size_t) capacity; }
    void copyOut (juce::int64 fromFrame, float* const* dest, int numChannels, int offset, int count) const noexcept;

    int capacity = 0, mask = 0, channels = 1;
    std::vector<float> samples;
    // The write index is totalWritten & mask, so readers need only this one atomic.
    std::atomic<juce::int64> totalWritten { 0 };
    double sampleRate = 44100.0;
};
