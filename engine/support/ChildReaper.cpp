#include "engine/support/ChildReaper.h"
#include "engine/support/ModulePinning.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <set>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
constexpr std::chrono::milliseconds lookEvery { 100 };

struct Reaper
{
    /** Held while a child is reaped and while a thread's children are read: the kernel's list of
        them may leave one out when another goes from it as it is read. */
    std::mutex lock;
    std::condition_variable given;
    std::vector<pid_t> children;
    bool running = false;
};

void run (Reaper& reaper)
{
    pthread_setname_np (pthread_self(), "Child Reaper");
    std::unique_lock hold (reaper.lock);
    for (;;)
    {
        reaper.given.wait (hold, [&reaper] { return ! reaper.children.empty(); });
        // Gone once reaped here, or where another waiter of the process took it (ECHILD).
        std::erase_if (reaper.children, [] (pid_t child) { return ::waitpid (child, nullptr, WNOHANG) != 0; });
        reaper.given.wait_for (hold, lookEvery);
    }
}

// Made once and never destroyed: its thread waits on it while the process ends.
Reaper& reaper()
{
    static auto* const made = new Reaper();
    return *made;
}

std::set<pid_t> childrenOfThisThread()
{
    const std::lock_guard hold (reaper().lock);
    std::ifstream listed ("/proc/thread-self/children");
    return { std::istream_iterator<pid_t> (listed), std::istream_iterator<pid_t>() };
}
} // namespace

namespace childreaper
{
pid_t startedChild (const std::function<void()>& start)
{
    const auto before = childrenOfThisThread();
    start();
    const auto after = childrenOfThisThread();
    std::vector<pid_t> made;
    std::set_difference (after.begin(), after.end(), before.begin(), before.end(), std::back_inserter (made));
    return made.size() == 1 ? made.front() : 0;
}

void waitFor (pid_t child)
{
    if (child <= 0)
        return;
    auto& all = reaper();
    {
        const std::lock_guard hold (all.lock);
        all.children.push_back (child);
        if (! all.running)
        {
            try
            {
                // A host may unload the plug-in's library while the thread still runs its code.
                pinModuleInMemory();
                std::thread ([&all] { run (all); }).detach();
                all.running = true;
            }
            catch (const std::system_error&)
            {
                // No thread for now: the next child given tries again.
            }
        }
    }
    all.given.notify_one();
}
} // namespace childreaper
