#include "capture/takes/StemCloser.h"
#include "engine/support/Log.h"

#include <algorithm>
#include <chrono>

StemCloser::~StemCloser()
{
    std::vector<std::thread> all;
    {
        std::unique_lock hold (lock);
        changed.wait (hold, [this] { return unfinished.empty(); });
        all = std::move (threads);
    }
    // with no job left, each thread ends as soon as it has the lock
    for (auto& thread : all)
        thread.join();
}

void StemCloser::add (std::function<void()> job)
{
    bool full = false;
    {
        const std::lock_guard hold (lock);
        joinEnded();
        const auto number = ++added;
        unfinished.insert (number);
        waiting.emplace_back (number, std::move (job));
        full = (int) threads.size() >= maxThreads;
        if (! full)
            threads.emplace_back ([this] { run(); });
    }
    if (full)
        logLine ("WAV: " + juce::String (maxThreads) + " recordings are still closing (a disk that does not answer?)"
                 " -- the next closes once one of them has");
}

bool StemCloser::waitUntilDone (int timeoutMs)
{
    std::unique_lock hold (lock);
    const auto target = added;
    const auto caughtUp = [this, target] { return unfinished.empty() || *unfinished.begin() > target; };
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
    while (! waiting.empty())
    {
        auto [number, job] = std::move (waiting.front());
        waiting.pop_front();
        hold.unlock();
        job();
        job = nullptr;
        hold.lock();
        unfinished.erase (number);
        changed.notify_all();
    }
    ended.push_back (std::this_thread::get_id());
}

void StemCloser::joinEnded()
{
    std::erase_if (threads, [this] (std::thread& thread)
    {
        if (std::find (ended.begin(), ended.end(), thread.get_id()) == ended.end())
            return false;
        thread.join();
        return true;
    });
    ended.clear();
}
