#pragma once
#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The "Sonolume Stem Closer" thread: closes the stems of stopped takes and grabbed clips, one job
// after the other in the order they came. Closing a stem asks the disk to keep it, which a slow or
// failing disk may take seconds over, so neither the audio nor the message thread does it. The
// thread starts with the first job; any thread hands jobs over.
class StemCloser
{
public:
    StemCloser() = default;
    /** Runs every job handed over, then ends the thread. */
    ~StemCloser();

    /** Queues the job and returns at once. */
    void add (std::function<void()> job);

    /** Blocks until every job handed over so far has run; false when the time (in ms, -1 for no
        limit) ran out first. Not on the thread itself. */
    bool waitUntilDone (int timeoutMs);

private:
    void run();

    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::function<void()>> jobs;
    /** Handed over and ended, counted under the lock. */
    long long added = 0, done = 0;
    bool ending = false;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (StemCloser)
};
