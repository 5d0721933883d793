#pragma once
#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <thread>

// The thread that reads the size of a video take's file every 250 ms and, once it reaches the
// limit, calls onLimit on that thread and ends. Started and stopped by the message thread.
class VideoSizeWatch
{
public:
    VideoSizeWatch() = default;
    ~VideoSizeWatch();

    void start (const juce::File& file, juce::int64 maxBytes, std::function<void()> onLimit);

    /** Ends the watch within 10 ms and joins it. */
    void stop();

    /** Whether the watched file reached its limit; false again at the next start. */
    bool reachedLimit() const { return limitReached.load(); }

private:
    std::thread thread;
    std::atomic<bool> running { false }, limitReached { false };

    JUCE_DECLARE_NON_COPYABLE (VideoSizeWatch)
};
