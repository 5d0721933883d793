#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

// One source of the audio bridge: a stereo ring that one device thread fills (push) and the audio
// thread drains (pull), resampling with a ratio that a slow loop corrects for clock drift so that
// the ring keeps a small, adaptive cushion. The settings are written by the message thread; the
// counters are read there. prepare and reset run only while the producer is stopped.
class BridgeSlot
{
public:
    /** Scratch buffers of the pulling side, shared by all slots. */
    struct Scratch
    {
        std::vector<float> inLeft, inRight, outLeft, outRight;
    };

    /** Sizes the ring (a power of two) and zeroes it, then reset. */
    void prepare (int newCapacity);

    /** Empties the ring and forgets the cushion, the drift and the counters. */
    void reset() noexcept;

    /** Producer: a rate above 0 becomes the source rate; then, unless left is null, appends what
        fits of numFrames frames (right may equal left for mono), counting an overrun when frames
        are dropped. */
    void push (const float* left, const float* right, int numFrames, double rate) noexcept;

    /** Audio thread: resamples the ring to numFrames frames at the processor's rate into
        scratch.outLeft/outRight; returns how many frames it produced (0 while it gathers its
        cushion or when starved; the last frames of a short result are faded out). */
    int pull (double processorRate, int numFrames, Scratch& scratch) noexcept;

    /** Audio thread: called for every block while the slot is disabled. */
    void unprime() noexcept { primed = false; }

    //==============================================================================
    // Settings: written by the message thread, read by the audio thread.
    std::atomic<bool> enabled { false };
    std::atomic<float> gain { 1.0f };
    std::atomic<int> trackMask { 0 };

    // Counters and the latest pull's view, for the statistics line.
    std::atomic<int> underruns { 0 }, trims { 0 }, overruns { 0 };
    std::atomic<int> lastCushion { 0 }, lastFill { 0 };
    std::atomic<double> drift { 0.0 };

private:
    int fill (int write, int read) const noexcept { return (write - read) & (capacity - 1); }
    int copyFromRing (int read, int count, Scratch& scratch) const noexcept;
    static void fadeOut (float* samples, int count) noexcept;

    std::atomic<double> sourceRate { 0.0 };
    int capacity = 1;
    std::atomic<int> readIndex { 0 }, writeIndex { 0 };
    std::vector<float> ringLeft { 0.0f }, ringRight { 0.0f };
    juce::LagrangeInterpolator interpolatorLeft, interpolatorRight;

    // Consumer state.
    bool primed = false;
    int cushion = 0;
    int stableBlocks = 0;
    double smoothedFill = 0.0;

    // Producer state, read by the consumer.
    std::atomic<int> maxPushBlock { 0 };
};
