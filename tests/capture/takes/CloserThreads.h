#pragma once
#include "capture/takes/StemCloser.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

// The stem closer's threads as the test starts them: counted as they start and as they end, and
// the next ones not made at all when the test says so, as in a process out of threads.
namespace heldstems
{
class CloserThreads
{
public:
    CloserThreads() : state (std::make_shared<State>()) {}

    /** What the recorder given it starts its closer's threads with. */
    StemCloser::ThreadStarter starter() const
    {
        return [shared = state] (std::function<void()> body)
        {
            {
                const std::lock_guard hold (shared->lock);
                if (shared->toFail > 0)
                {
                    --shared->toFail;
                    throw std::system_error (std::make_error_code (std::errc::resource_unavailable_try_again));
                }
                ++shared->started;
            }
            return std::thread ([shared, work = std::move (body)]
                                {
                                    work();
                                    const std::lock_guard hold (shared->lock);
                                    ++shared->ended;
                                    shared->changed.notify_all();
                                });
        };
    }

    /** The next threads, that many, cannot be made. */
    void failNext (int threads)
    {
        const std::lock_guard hold (state->lock);
        state->toFail = threads;
    }

    int started() const
    {
        const std::lock_guard hold (state->lock);
        return state->started;
    }

    /** Waits, with room for a loaded machine, until no more than that many of the threads
        started still run. */
    bool awaitRunningAtMost (int threads)
    {
        std::unique_lock hold (state->lock);
        return state->changed.wait_for (hold, std::chrono::minutes (1), [this, threads] { return state->started - state->ended <= threads; });
    }

private:
    struct State
    {
        std::mutex lock;
        std::condition_variable changed;
        int toFail = 0, started = 0, ended = 0;
    };

    std::shared_ptr<State> state;
};
} // namespace heldstems
