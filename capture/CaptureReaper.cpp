#include "capture/CaptureReaper.h"
#include "engine/support/ModulePinning.h"

#include <algorithm>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr const char* threadName = "Sonolume Camera Reaper";

// Behind the program's other threads, but never starved as an idle-class thread could be on a
// busy machine: a capture waiting here still holds its camera.
constexpr int backgroundNiceness = 10;
constexpr int weakestNiceness = 19;

void becomeBackgroundThread()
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

void CaptureReaper::reap (std::unique_ptr<CameraCapture> capture)
{
    auto& reaper = start();
    if (capture == nullptr)
        return;

    // Its thread winds down while older captures are still being closed.
    capture->stop();
    {
        const std::lock_guard hold (reaper.lock);
        reaper.captures.push_back (std::move (capture));
    }
    reaper.wakeUp.notify_one();
}

CaptureReaper& CaptureReaper::start()
{
    // Never destroyed: the thread may still wait on it while static objects go at exit.
    static CaptureReaper& reaper = []() -> CaptureReaper&
    {
        pinModuleInMemory();
        auto* made = new CaptureReaper();
        std::thread ([made] { made->run(); }).detach();
        return *made;
    }();
    return reaper;
}

void CaptureReaper::run()
{
    becomeBackgroundThread();

    for (;;)
    {
        std::unique_ptr<CameraCapture> newest;
        {
            std::unique_lock hold (lock);
            wakeUp.wait (hold, [this] { return ! captures.empty(); });
            newest = std::move (captures.back());
            captures.pop_back();
        }
        newest->close();
    }
}
