/*
 * Moves stereo audio from a device clock to the processor's clock through a ring with one writer
 * and one reader. push alone advances writeIndex and pull alone advances readIndex while both run;
 * each publishes its index with release and reads the other's with acquire. pull waits for a
 * target fill, then steers the resampling ratio to hold it. Starved blocks enlarge the cushion,
 * and a long run without trouble shrinks it.
 */
#include "engine/realtime/BridgeSlot.h"

#include <cmath>

void BridgeSlot::prepare (int newCapacity)
{
    capacity = newCapacity;
    ringLeft.assign ((size_t) capacity, 0.0f);
    ringRight.assign ((size_t) capacity, 0.0f);
    reset();
}

void BridgeSlot::reset() noexcept
{
    // Moving both indices is safe only with neither side running. The source rate survives, so a
    // restarted source can be pulled before it reports one.
    readIndex.store (0);
    writeIndex.store (0);
    interpolatorLeft.reset();
    interpolatorRight.reset();
    primed = false;
    cushion = stableBlocks = 0;
    maxPushBlock.store (0);
    smoothedFill = 0.0;
    drift.store (0.0);
    underruns.store (0);
    trims.store (0);
    overruns.store (0);
}

void BridgeSlot::push (const float* left, const float* right, int numFrames, double rate) noexcept
{
    if (rate > 0.0)
        sourceRate.store (rate, std::memory_order_relaxed);
    if (left == nullptr)
        return;
    if (numFrames > maxPushBlock.load (std::memory_order_relaxed))
        maxPushBlock.store (numFrames, std::memory_order_relaxed);

    const auto write = writeIndex.load (std::memory_order_relaxed);
    // One frame stays free, because equal indices mean an empty ring.
    const auto free = capacity - 1 - fill (write, readIndex.load (std::memory_order_acquire));
    const auto m = juce::jmin (free, numFrames);
    if (m < numFrames)
        overruns.fetch_add (1);

    // Splits the copy at the ring's end: with capacity 16384 and write at 16000, 512 frames become
    // 384 there and 128 at the start.
    const auto first = juce::jmin (m, capacity - write);
    std::copy_n (left, first, ringLeft.data() + write);
    std::copy_n (right, first, ringRight.data() + write);
    std::copy_n (left + first, m - first, ringLeft.data());
    std::copy_n (right + first, m - first, ringRight.data());
    writeIndex.store ((write + m) & (capacity - 1), std::memory_order_release);
}

int BridgeSlot::copyFromRing (int read, int count, Scratch& scratch) const noexcept
{
    const auto first = juce::jmin (count, capacity - read);
    std::copy_n (ringLeft.data() + read, first, scratch.inLeft.data());
    std::copy_n (ringRight.data() + read, first, scratch.inRight.data());
    std::copy_n (ringLeft.data(), count - first, scratch.inLeft.data() + first);
    std::copy_n (ringRight.data(), count - first, scratch.inRight.data() + first);
    return count;
}

void BridgeSlot::fadeOut (float* samples, int count) noexcept
{
    // The last sample reaches exactly 0; with count 0 the loop doesn't run.
    const auto t = juce::jmin (count, 32);
    for (int j = 1; j <= t; ++j)
        samples[count - t + j - 1] *= 1.0f - (float) j / (float) t;
}

int BridgeSlot::pull (double processorRate, int numFrames, Scratch& scratch) noexcept
{
    const auto l = numFrames;
    const auto rate = sourceRate.load (std::memory_order_relaxed);
    const auto d = rate / processorRate;
    if (rate <= 0.0 || ! (d > 0.0))
        return 0;

    const auto read = readIndex.load (std::memory_order_relaxed);
    const auto avail = fill (writeIndex.load (std::memory_order_acquire), read);

    // D is the smallest cushion and H the largest, in source frames. Pushes of 480 at 48 kHz give
    // D = 960, step = 480 and H = 7200; stableLimit is about 30 seconds of blocks.
    const auto D = juce::jmax (2 * maxPushBlock.load (std::memory_order_relaxed), (int) (rate * 0.008));
    const auto step = juce::jmax (D / 2, (int) (rate * 0.004));
    const auto stableLimit = juce::jmax (64, (int) (processorRate * 30.0 / juce::jmax (l, 1)));
    const auto H = juce::jmax (4 * D, (int) (rate * 0.15));

    const auto c = cushion <= 0 || cushion < D ? D : juce::jmin (cushion, H);
    cushion = c;
    const auto need0 = (int) std::ceil (l * d);
    // With c = 960 and 512 frames at equal rates, the target is 1476.
    const auto target = c + need0 + 4;

    if (! primed)
    {
        if (avail < target)
            return 0;
        primed = true;
        stableBlocks = 0;
        drift.store (0.0);
        smoothedFill = avail;
    }

    smoothedFill += (avail - smoothedFill) * 0.002;
    // A ring one whole cushion too full asks for 0.5% faster reading, the limit either way. Both
    // smoothings keep the jitter of single pushes out of the pitch.
    const auto x = juce::jlimit (-0.005, 0.005, (smoothedFill - target) / juce::jmax (c, 1) * 0.005);
    auto newDrift = drift.load (std::memory_order_relaxed);
    newDrift += (x - newDrift) * 0.01;
    drift.store (newDrift, std::memory_order_relaxed);
    const auto ratio = (1.0 + newDrift) * d;
    const auto need = (int) std::ceil (l * ratio) + 4;
    lastCushion.store (c, std::memory_order_relaxed);
    lastFill.store (avail, std::memory_order_relaxed);

    auto have = avail;
    if (avail > 5 * c + need0 + 4)
    {
        // Drops the oldest frames so that exactly target remain, when steering would take too long
        // to drain the excess.
        readIndex.store ((read + avail - target) & (capacity - 1), std::memory_order_release);
        smoothedFill = target;
        stableBlocks = 0;
        trims.fetch_add (1);
        have = target;
    }
    else if (++stableBlocks >= stableLimit)
    {
        stableBlocks = 0;
        cushion = juce::jmax (D, c - step);
    }

    // Only the frames copied here are resampled: with a large rate ratio the scratch can hold
    // fewer than the block needs, and then the block is treated as starved.
    const auto from = readIndex.load (std::memory_order_relaxed);
    const auto scratchLength = (int) scratch.inLeft.size();
    const auto copied = copyFromRing (from, juce::jmin (scratchLength, have, fill (writeIndex.load (std::memory_order_acquire), from)), scratch);

    auto out = l;
    if (copied < need)
    {
        // Produces what the copied frames cover: 260 at ratio 1 give 256. With no output the read
        // index stays put, so those frames wait for the next pull.
        out = juce::jlimit (0, l, (int) std::floor ((copied - 4) / ratio));
        stableBlocks = 0;
        cushion = juce::jmin (H, cushion + step);
        underruns.fetch_add (1);
        if (out == 0)
            return 0;
    }

    // Both channels run at the same ratio and are reset together, so the left one's count of used
    // frames serves both.
    const auto used = interpolatorLeft.process (ratio, scratch.inLeft.data(), scratch.outLeft.data(), out, copied, 0);
    interpolatorRight.process (ratio, scratch.inRight.data(), scratch.outRight.data(), out, copied, 0);
    readIndex.store ((from + juce::jmin (used, scratchLength, have)) & (capacity - 1), std::memory_order_release);

    if (out < l)
    {
        fadeOut (scratch.outLeft.data(), out);
        fadeOut (scratch.outRight.data(), out);
    }
    return out;
}
