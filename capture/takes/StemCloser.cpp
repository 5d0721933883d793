#include "capture/takes/StemCloser.h"

#include <chrono>

StemCloser::~StemCloser()
{
    {
        const std::lock_guard hold (lock);
        ending = true;
    }
    changed.notify_all();
    if (thread.joinable())
        thread.join();
}

void StemCloser::add (std::function<void()> job)
{
    {
        const std::lock_guard hold (lock);
        jobs.push_back (std::move (job));
        ++added;
        if (! thread.joinable())
            thread = std::thread ([this] { run(); });
    }
    changed.notify_all();
}

bool StemCloser::waitUntilDone (int timeoutMs)
{
    std::unique_lock hold (lock);
    const auto target = added;
    const auto caughtUp = [this, target] { return done >= target; };
    if (timeoutMs < 0)
    {
        changed.wait (hold, caughtUp);
        return true;
    }
    return changed.wait_for (hold, std::chrono::milliseconds (timeoutMs), caughtUp);
}

void StemCloser::run()
{
    juce::Thread::setCurrentThreadName ("Sonolume Stem Closer");
    std::unique_lock hold (lock);
    for (;;)
    {
        changed.wait (hold, [this] { return ending || ! jobs.empty(); });
        // the jobs left when the owner ends still run: each closes a recording
        if (jobs.empty())
            return;

        auto job = std::move (jobs.front());
        jobs.pop_front();
        hold.unlock();
        job();
        job = nullptr;
        hold.lock();
        ++done;
        changed.notify_all();
    }
}
