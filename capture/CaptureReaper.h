#pragma once
#include "capture/CameraCapture.h"

#include <condition_variable>
#include <mutex>
#include <vector>

// Closes and deletes camera captures, newest first, on "Sonolume Camera Reaper", a background
// thread started by the first reap that lives until the process ends. Any thread may hand
// captures over. A plain detached thread, made once and never destroyed, so that process exit
// neither waits for it nor reports it as a leak; the module holding its code is pinned in memory.
class CaptureReaper
{
public:
    /** Stops the capture at once and queues it for the reaper thread. */
    static void reap (std::unique_ptr<CameraCapture> capture);

private:
    //==============================================================================
    CaptureReaper() = default;

    static CaptureReaper& start();
    void run();

    //==============================================================================
    std::mutex lock;
    std::condition_variable wakeUp;
    std::vector<std::unique_ptr<CameraCapture>> captures;

    JUCE_DECLARE_NON_COPYABLE (CaptureReaper)
};
