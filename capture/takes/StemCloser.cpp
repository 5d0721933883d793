#include "capture/takes/StemCloser.h"
#include "engine/support/Log.h"

#include <algorithm>
#include <chrono>
#include <system_error>

StemCloser::StemCloser (ThreadStarter threadStarter) : starter (std::move (threadStarter))
{
    // so that keeping a thread once started never throws, which would drop it unjoined
    threads.reserve (maxThreads);
}

StemCloser::~StemCloser()
{
    std::vector<std::thread> all;
    {
        std::unique_lock hold (lock);
        // Jobs beyond the threads free to take them may wait for good: a thread closing another
        // may never be free (a sync that never returns), and no new one can be made.
        if (const auto unowned = countUnowned(); unowned > 0)
        {
            hold.unlock();
            logLine ("WAV: " + juce::String ((int) unowned) + (unowned == 1 ? " recording waits" : " recordings wait")
                     + " for a thread to close on -- closing " + (unowned == 1 ? "it" : "them") + " on this thread");
            hold.lock();
        }
        while (countUnowned() > 0)
            closeNextWaiting (hold);
        changed.wait (hold, [this] { return unfinished.empty(); });
        all = std::move (threads);
    }
    // with no job left, each thread ends as soon as it has the lock
    for (auto& thread : all)
        thread.join();
}

juce::String StemCloser::add (std::function<void()> job)
{
    std::unique_lock hold (lock);
    joinEnded();
    const auto number = ++added;
    unfinished.insert (number);
    if ((int) threads.size() >= maxThreads)
    {
        waiting.emplace_back (number, std::move (job));
        hold.unlock();
        const auto closing = juce::String (maxThreads) + " recordings are still closing (a disk that does not answer?)";
        logLine ("WAV: " + closing + " -- the next closes once one of them has");
        return closing;
    }

    juce::String noThread;
    try
    {
        threads.push_back (starter ([this] { run(); }));
    }
    catch (const std::system_error& error)
    {
        noThread = "WAV: no thread to close a recording on (" + juce::String (error.what()) + ")";
    }
    // A thread still closing takes the job once it is free; with none, nothing else would.
    if (noThread.isEmpty() || ! threads.empty())
    {
        waiting.emplace_back (number, std::move (job));
        hold.unlock();
        if (noThread.isEmpty())
            return {};
        logLine (noThread + " -- it closes once a thread closing another is free");
        return "no thread to close it on, and another recording is still closing (a disk that does not answer?)";
    }
    hold.unlock();
    logLine (noThread + " -- closing it on this thread");
    close (number, std::move (job));
    return {};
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
        ++closingThreads;
        closeNextWaiting (hold);
        --closingThreads;
    }
    ended.push_back (std::this_thread::get_id());
}

void StemCloser::closeNextWaiting (std::unique_lock<std::mutex>& hold)
{
    auto [number, job] = std::move (waiting.front());
    waiting.pop_front();
    hold.unlock();
    close (number, std::move (job));
    hold.lock();
}

size_t StemCloser::countUnowned() const
{
    const auto freeThreads = threads.size() - ended.size() - (size_t) closingThreads;
    return waiting.size() > freeThreads ? waiting.size() - freeThreads : 0;
}

void StemCloser::close (long long number, std::function<void()> job)
{
    job();
    // what it holds (the stems' files) goes before it counts as run
    job = nullptr;
    const std::lock_guard hold (lock);
    unfinished.erase (number);
    changed.notify_all();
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
