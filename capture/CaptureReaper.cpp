#include "capture/CaptureReaper.h"
#include "engine/support/ModulePinning.h"

#include <pthread.h>
#include <sched.h>
#include <thread>

namespace
{
constexpr const char* threadName = "Sonolume Camera Reaper";

// What JUCE's background priority is on Linux. Thread names are cut to what the system keeps.
void becomeBackgroundThread()
{
    char shortName[16] {};
    juce::String (threadName).copyToUTF8 (shortName, sizeof (shortName));
    pthread_setname_np (pthread_self(), shortName);

    const sched_param parameters {};
    pthread_setschedparam (pthread_self(), SCHED_IDLE, &parameters);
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
