#pragma once
#include <atomic>
#include <functional>
#include <thread>

// A thread of a threads test that plays the audio thread: it calls its step over and over until
// stopped, at the latest when it goes, so that a failed assertion that leaves the test early
// still ends and joins it. Made and stopped on the test's thread.
namespace testsupport
{
class RepeatingThread
{
public:
    explicit RepeatingThread (std::function<void()> stepToRepeat)
        : step (std::move (stepToRepeat)), thread ([this]
                                                   {
                                                       while (! stopping)
                                                           step();
                                                   })
    {
    }

    ~RepeatingThread() { stop(); }

    /** Lets the step in progress finish and joins the thread. */
    void stop()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
    }

private:
    const std::function<void()> step;
    std::atomic<bool> stopping { false };
    std::thread thread;

    RepeatingThread (const RepeatingThread&) = delete;
    RepeatingThread& operator= (const RepeatingThread&) = delete;
};
} // namespace testsupport
