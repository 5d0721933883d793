/*
 * Stores each channel as its own run of capacity floats and places frame f at f & mask. write
 * copies samples first and then publishes the new frame total; both readers take that total once,
 * work out which frames the ring still holds, and leave the wrapped copy to copyOut.
 */
#include "engine/realtime/HistoryRing.h"

void HistoryRing::resize (double newSampleRate, double seconds, int numChannels)
{
    const auto frames = (juce::int64) (juce::jlimit (1.0, 600.0, seconds) * juce::jmax (0.0, newSampleRate));
    // Ten seconds at 48000 Hz is 480000 frames, rounded up to 524288. The power of two is what
    // lets mask replace a modulo.
    const auto newCapacity = frames <= 32768 ? 32768 : juce::nextPowerOfTwo ((int) frames);
    const auto newChannels = juce::jmax (1, numChannels);

    std::vector<float> newSamples ((size_t) newCapacity * (size_t) newChannels, 0.0f);
    samples.swap (newSamples);
    capacity = newCapacity;
    mask = newCapacity - 1;
    channels = newChannels;
    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;
    totalWritten.store (0);
    // the old storage goes with newSamples, after the new one is in place
}

void HistoryRing::swap (HistoryRing& other) noexcept
{
    samples.swap (other.samples);
    std::swap (capacity, other.capacity);
    std::swap (mask, other.mask);
    std::swap (channels, other.channels);
    std::swap (sampleRate, other.sampleRate);
    // An atomic cannot go through std::swap, so the totals are exchanged by hand in separate
    // steps.
    other.totalWritten.store (totalWritten.exchange (other.totalWritten.load()));
}

void HistoryRing::write (const float* const* source, int numChannels, int numFrames) noexcept
{
    if (capacity <= 0 || source == nullptr || numChannels <= 0 || numFrames <= 0)
        return;

    const auto total = totalWritten.load (std::memory_order_relaxed);
    const auto n = juce::jmin (numFrames, capacity);
    const auto start = (int) (total & mask);
    // A block crossing the end is split: with capacity 32768 and total 32700, 100 frames go as 68
    // at the end and 32 at the start.
    const auto first = juce::jmin (n, capacity - start);

    for (int j = 0; j < juce::jmin (channels, numChannels); ++j)
    {
        if (source[j] == nullptr)
            continue;
        std::copy_n (source[j], first, channel (j) + start);
        std::copy_n (source[j] + first, n - first, channel (j));
    }

    // The release store pairs with the acquire in getTotalWritten, so a reader that sees the new
    // total also sees the samples behind it.
    totalWritten.store (total + n, std::memory_order_release);
}

void HistoryRing::copyOut (juce::int64 fromFrame, float* const* dest, int numChannels, int offset, int count) const noexcept
{
    // Callers keep count within capacity and fromFrame at or above 0, so one wrap is enough.
    const auto start = (int) (fromFrame & mask);
    const auto first = juce::jmin (count, capacity - start);

    for (int j = 0; j < numChannels; ++j)
    {
        if (dest[j] == nullptr)
            continue;
        if (j >= channels)
        {
            std::fill_n (dest[j] + offset, count, 0.0f);
            continue;
        }
        std::copy_n (channel (j) + start, first, dest[j] + offset);
        std::copy_n (channel (j), count - first, dest[j] + offset + first);
    }
}

int HistoryRing::readLatest (float* const* dest, int numChannels, int numFrames) const noexcept
{
    if (capacity <= 0 || dest == nullptr || numChannels <= 0 || numFrames <= 0)
        return 0;

    const auto total = getTotalWritten();
    // With 1000 frames written and 4096 asked for, m is 1000: 3096 zeros come first, then frames 0
    // to 999.
    const auto m = (int) juce::jmin ((juce::int64) capacity, total, (juce::int64) numFrames);

    for (int j = 0; j < numChannels; ++j)
        if (dest[j] != nullptr)
            std::fill_n (dest[j], numFrames - m, 0.0f);

    copyOut (total - m, dest, numChannels, numFrames - m, m);
    return m;
}

int HistoryRing::readFrom (juce::int64& position, float* const* dest, int numChannels, int numFrames) const noexcept
{
    if (capacity <= 0 || dest == nullptr || numChannels <= 0 || numFrames <= 0)
        return 0;

    const auto total = getTotalWritten();
    // At total 100000 and capacity 32768 the oldest frame is 67232, so a position of 50000 jumps
    // there. One at or past the total stays put and yields 0.
    position = juce::jmax (position, total - capacity, (juce::int64) 0);
    if (position >= total)
        return 0;

    const auto a = (int) juce::jmin ((juce::int64) numFrames, total - position);
    copyOut (position, dest, numChannels, 0, a);
    position += a;
    return a;
}
