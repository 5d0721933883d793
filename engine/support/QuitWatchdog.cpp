#include "engine/support/QuitWatchdog.h"
#include "engine/support/Log.h"
#include "engine/support/WaitNote.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <future>
#include <mutex>
#include <pthread.h>
#include <semaphore.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace
{
constexpr long askEveryNs = 100'000'000;

// Posted by beginQuitBound, which a signal handler calls: a semaphore's post is async-signal-safe.
sem_t quitAsked;
std::atomic<bool> watchStarted { false };
static_assert (std::atomic<bool>::is_always_lock_free);

// Made once and never destroyed: the watch may still wait on it while static objects go at exit.
struct Watch
{
    std::mutex lock;
    std::condition_variable exiting;
    bool exitBegun = false;
    std::function<bool()> isQuitAskedFor;
};

Watch& watch()
{
    static Watch* const made = new Watch();
    return *made;
}

void noteExitBegun()
{
    auto& w = watch();
    const std::lock_guard hold (w.lock);
    w.exitBegun = true;
    w.exiting.notify_all();
}

/** True once a quit is asked for; false when the process exits without one. */
bool awaitQuit()
{
    auto& w = watch();
    for (;;)
    {
        timespec until {};
        clock_gettime (CLOCK_MONOTONIC, &until);
        until.tv_nsec += askEveryNs;
        if (until.tv_nsec >= 1'000'000'000)
        {
            until.tv_nsec -= 1'000'000'000;
            ++until.tv_sec;
        }
        if (sem_clockwait (&quitAsked, CLOCK_MONOTONIC, &until) == 0)
            return true;
        if (errno == EINTR)
            continue;

        const std::lock_guard hold (w.lock);
        if (w.exitBegun)
            return false;
        if (w.isQuitAskedFor != nullptr && w.isQuitAskedFor())
            return true;
    }
}

/** Runs the step on a detached thread of its own: a log in a folder whose mount stopped answering
    never returns, and must not hold the watch. Its future is ready once the step has run, or at
    once when no thread could be made (the step then does not run). */
std::future<void> runAside (std::function<void()> step)
{
    std::packaged_task<void()> task (std::move (step));
    auto ran = task.get_future();
    try
    {
        std::thread (std::move (task)).detach();
    }
    catch (const std::system_error&)
    {
        // the task went unrun, which readies its future
    }
    return ran;
}

// Holds the lock while its last line is written and it ends the process: an exit that begins
// meanwhile waits for it in noteExitBegun instead of taking the log away under it.
void watchTheQuit (int limitSeconds, const std::function<void()>& onBoundBegun)
{
    pthread_setname_np (pthread_self(), "Quit Watchdog");
    if (! awaitQuit())
        return;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (limitSeconds);
    if (onBoundBegun != nullptr)
        runAside (onBoundBegun);

    auto& w = watch();
    std::unique_lock hold (w.lock);
    if (w.exiting.wait_until (hold, deadline, [&w] { return w.exitBegun; }))
        return;

    const auto waits = describeWaits();
    const auto line = "shutdown: the quit did not end within " + juce::String (limitSeconds) + " s, still waiting for "
                    + (waits.isNotEmpty() ? waits : juce::String ("a step it did not name")) + " -- ending the process";
    runAside ([line]
              {
                  ensureLogging();
                  logLine (line);
              })
        .wait_for (std::chrono::seconds (1));
    _exit (EXIT_FAILURE);
}
} // namespace

void startQuitWatch (int limitSeconds, std::function<void()> onBoundBegun)
{
    static std::once_flag once;
    std::call_once (once, [limitSeconds, &onBoundBegun]
    {
        watch();
        sem_init (&quitAsked, 0, 0);
        std::atexit (noteExitBegun);
        try
        {
            std::thread (watchTheQuit, limitSeconds, std::move (onBoundBegun)).detach();
            watchStarted = true;
        }
        catch (const std::system_error&)
        {
            ensureLogging();
            logLine ("shutdown: no thread for the quit watchdog -- a quit runs unwatched");
        }
    });
}

void beginQuitBound() noexcept
{
    if (watchStarted.load())
        sem_post (&quitAsked);
}

void watchForQuit (std::function<bool()> isQuitAskedFor)
{
    auto& w = watch();
    const std::lock_guard hold (w.lock);
    w.isQuitAskedFor = std::move (isQuitAskedFor);
}
