/*
 * Keeps a ring of recent stereo frames that a writer fills and readers copy from without a lock.
 * push stores the samples first and publishes the new write position afterwards; readLatest loads
 * that position and counts back from it. readLatestWithMid builds on readLatest and averages the
 * two channels.
 */
#include "engine/realtime/ScopeBuffer.h"

void ScopeBuffer::push (const float* newLeft, const float* newRight, int numFrames) noexcept
{
    if (numFrames <= 0)
        return;

    auto p = writePosition.load (std::memory_order_relaxed);
    for (int i = 0; i < numFrames; ++i)
    {
        left[(size_t) p] = newLeft[i];
        right[(size_t) p] = newRight[i];
        // The size is a power of two, so the mask wraps the index: (32767 + 1) & 32767 is 0.
        p = (p + 1) & mask;
    }

    writePosition.store (p, std::memory_order_release);
    hasData.store (true, std::memory_order_release);
}

bool ScopeBuffer::readLatest (float* destLeft, float* destRight, int count) const noexcept
{
    count = juce::jmin (count, size);
    if (count <= 0)
        return false;

    if (! hasData.load (std::memory_order_acquire))
    {
        std::fill_n (destLeft, count, 0.0f);
        std::fill_n (destRight, count, 0.0f);
        return false;
    }

    // Counting back may go below zero, and the mask brings it round: position 100 and count 300
    // give -200 & 32767 = 32568, so 200 frames come from the ring's end and 100 from its
    // beginning.
    const auto start = (writePosition.load (std::memory_order_acquire) - count) & mask;
    const auto first = juce::jmin (count, size - start);
    std::copy_n (left.data() + start, first, destLeft);
    std::copy_n (right.data() + start, first, destRight);
    std::copy_n (left.data(), count - first, destLeft + first);
    std::copy_n (right.data(), count - first, destRight + first);
    return true;
}

bool ScopeBuffer::readLatestWithMid (juce::Array<float>& destLeft, juce::Array<float>& destRight,
                                     juce::Array<float>& mid, int count) const
{
    count = juce::jmax (0, count);
    for (auto* array : { &destLeft, &destRight, &mid })
        array->resize (count);

    const auto real = readLatest (destLeft.getRawDataPointer(), destRight.getRawDataPointer(), count);
    for (int i = 0; i < count; ++i)
        mid.setUnchecked (i, (destLeft[i] + destRight[i]) * 0.5f);
    return real;
}

void ScopeBuffer::setSampleRate (double rate) noexcept
{
    if (rate > 0.0)
        sampleRate.store (rate, std::memory_order_relaxed);
}
