#include "engine/support/ReaperThread.h"
#include "engine/support/ModulePinning.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace
{
// Behind the program's other threads, but never starved as an idle-class thread could be on a
// busy machine: what waits here may still hold a device or a process.
constexpr int backgroundNiceness = 10;
constexpr int weakestNiceness = 19;

void becomeBackgroundThread (const char* threadName)
{
    // The system keeps the first 15 bytes of a thread's name.
    char shortName[16] {};
    juce::String (threadName).copyToUTF8 (shortName, sizeof (shortName));
    pthread_setname_np (pthread_self(), shortName);

    // On Linux a niceness belongs to the one thread.
    const auto self = (id_t) gettid();
    const auto inherited = getpriority (PRIO_PROCESS, self);
    setpriority (PRIO_PROCESS, self, std::min (inherited + backgroundNiceness, weakestNiceness));
}
} // namespace

ReaperThread& ReaperThread::start (const char* threadName)
{
    // Never destroyed: the thread may still wait on it while static objects go at exit.
    pinModuleInMemory();
    auto* made = new ReaperThread();
    std::thread ([made, threadName] { made->run (threadName); }).detach();
    return *made;
}

void ReaperThread::add (std::function<void()> job)
{
    {
        const std::lock_guard hold (lock);
        jobs.push_back (std::move (job));
    }
    wakeUp.notify_one();
}

void ReaperThread::run (const char* threadName)
{
    becomeBackgroundThread (threadName);

    for (;;)
    {
        std::function<void()> newest;
        {
            std::unique_lock hold (lock);
            wakeUp.wait (hold, [this] { return ! jobs.empty(); });
            newest = std::move (jobs.back());
            jobs.pop_back();
        }
        newest();
    }
}
