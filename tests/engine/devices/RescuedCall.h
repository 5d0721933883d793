#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Timing a call that must not wait on a sound server the test stopped: should it wait all the
// same, the server is resumed after a while, so that the call ends and the test fails on the time
// instead of hanging. Any thread.
namespace testsupport
{
/** A bound for a call that must not wait on a stopped server (a second or so at most), with room
    for a loaded machine. */
constexpr double stalledCallBoundSeconds = 5.0;

/** Runs the call on this thread and returns how long it took, in seconds. A call still running
    after the rescue time gets the rescue run (the server resumed). */
inline double secondsTaken (const std::function<void()>& call, const std::function<void()>& rescue, double rescueSeconds = 20.0)
{
    std::mutex lock;
    std::condition_variable done;
    bool returned = false;
    std::thread rescuer ([&]
    {
        std::unique_lock hold (lock);
        if (! done.wait_for (hold, std::chrono::duration<double> (rescueSeconds), [&] { return returned; }))
            rescue();
    });

    const auto begin = std::chrono::steady_clock::now();
    call();
    const auto took = std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
    {
        const std::lock_guard hold (lock);
        returned = true;
    }
    done.notify_one();
    rescuer.join();
    return took;
}
} // namespace testsupport
