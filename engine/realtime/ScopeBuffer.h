#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

// The last 32768 stereo frames of the analysed mix, for the audio widgets. One writer (the audio
// thread, push); readers on the message thread copy the newest frames without a lock and may see
// frames of a block that is being written.
class ScopeBuffer
{
public:
    static constexpr int size = 32768;

    /** Audio thread: appends numFrames frames; nothing happens for a count of 0 or less. */
    void push (const float* left, const float* right, int numFrames) noexcept;

    /** Copies the newest min(count, size) frames, oldest first; zeros and false before the first
        push; false and nothing written for a count of 0 or less. */
    bool readLatest (float* left, float* right, int count) const noexcept;

    /** Sizes the three arrays to count, reads the newest frames and fills mid with (left + right) / 2. */
    bool readLatestWithMid (juce::Array<float>& left, juce::Array<float>& right, juce::Array<float>& mid, int count) const;

    /** Stores rates above 0 and ignores others. */
    void setSampleRate (double rate) noexcept;
    double getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }

private:
    static constexpr int mask = size - 1;

    std::array<float, size> left {}, right {};
    std::atomic<int> writePosition { 0 };
    std::atomic<bool> hasData { false };
    std::atomic<double> sampleRate { 44100.0 };
};
