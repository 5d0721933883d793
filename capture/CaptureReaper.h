#pragma once
#include "capture/CameraCapture.h"

#include <condition_variable>
#include <mutex>
#include <vector>

// Closes and deletes camera captures, newest first, on "Sonolume Camera Reaper", a thread that is
// started by the first reap and lives until the process ends. Any thread may hand captures over.
// The reaper is a plain thread made once and never destroyed, so that process exit neither waits
// for it nor sees it as a leak, and the module holding its code is pinned in memory.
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
