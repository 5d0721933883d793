#pragma once
#include <juce_core/juce_core.h>

#include <atomic>

/** The clock of a video take's pictures, in microseconds; one clock for the capture, the writer and finish. */
juce::int64 videoTakeClock();

// What happened to the pictures of one video take: counted by the message thread (arrived, the
// time spent painting) and the picture writer thread (written, failures, keep-alive repeats), read
// by finish for the statistics lines, and by tests and benchmarks. Any thread.
struct VideoTakeCounters
{
    std::atomic<juce::int64> arrived { 0 };          // pictures the capture made or dropped
    std::atomic<juce::int64> written { 0 };          // pictures ffmpeg took, repeats included
    std::atomic<juce::int64> failures { 0 };         // pictures whose write failed
    std::atomic<juce::int64> keepAlive { 0 };        // repeats of the last picture while none came
    std::atomic<juce::int64> paintMicroseconds { 0 };
    std::atomic<juce::int64> painted { 0 };
    std::atomic<juce::int64> firstPicture { -1 };    // clock time of the first picture; -1 before it

    void reset();

    /** "take finished; N frames arrived from the window, M written to ffmpeg over S.SSs (...)" after the prefix. */
    juce::String describeTake (const juce::String& prefix, juce::int64 now) const;

    /** "N keepalive frames sent while the canvas was idle" after the prefix. */
    juce::String describeKeepAlive (const juce::String& prefix) const;

    /** The message thread's time for one picture, in milliseconds; 0 before the first. */
    double paintMillisecondsPerPicture() const;
};
