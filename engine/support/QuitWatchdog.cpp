#include "engine/support/QuitWatchdog.h"
#include "engine/support/Log.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace
{
// Made once and never destroyed: the watch may still wait on it while static objects go at exit.
struct Watch
{
    std::mutex lock;
    std::condition_variable exiting;
    bool exitBegun = false;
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

// Holds the lock while it logs and ends the process: an exit that begins meanwhile waits for it
// in noteExitBegun instead of taking the log away under it.
void watchTeardown (int limitSeconds)
{
    pthread_setname_np (pthread_self(), "Quit Watchdog");
    auto& w = watch();
    std::unique_lock hold (w.lock);
    if (w.exiting.wait_for (hold, std::chrono::seconds (limitSeconds), [&w] { return w.exitBegun; }))
        return;

    logLine ("shutdown: the teardown did not end within " + juce::String (limitSeconds) + " s -- ending the process");
    _exit (EXIT_FAILURE);
}
} // namespace

void startQuitWatchdog (int limitSeconds)
{
    static std::once_flag once;
    std::call_once (once, [limitSeconds]
    {
        std::atexit (noteExitBegun);
        try
        {
            std::thread (watchTeardown, limitSeconds).detach();
        }
        catch (const std::system_error&)
        {
            logLine ("shutdown: no thread for the quit watchdog -- the teardown runs unwatched");
        }
    });
}
