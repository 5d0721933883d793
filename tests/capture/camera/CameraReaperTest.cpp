#include "tests/TestSupport.h"
#include "tests/capture/camera/FakeCameraCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <sys/resource.h>

// Reaping: a capture handed over is stopped at once and closed and deleted on the reaper thread,
// newest first, while the caller goes on; the thread stays until the process ends, unreported.
namespace
{
using Record = FakeCameraControl::Record;

// Reaps on another thread, so that a reap that blocks fails the test instead of hanging it; then
// lets the held close go, so that the test can end.
bool reapReturnsAtOnce (std::unique_ptr<CameraCapture> capture, FakeCameraControl& held)
{
    auto reaping = std::async (std::launch::async, [c = std::move (capture)]() mutable { reapCameraCapture (std::move (c)); });
    const bool returned = reaping.wait_for (std::chrono::seconds (5)) == std::future_status::ready;
    if (! returned)
        held.releaseClose();
    return returned;
}

// The system's id of the thread with that name, or 0.
pid_t findThread (const juce::String& name)
{
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == name)
            return (pid_t) task.getFileName().getIntValue();
    return 0;
}

enum class Ending
{
    noCameras,
    camerasReaped,
    oneCaptureLeaked
};

// Run in a child process by leakReportsAtExit.
void useCameras (Ending ending)
{
    ensureLogging();
    {
        FakeCameras cameras;
        if (ending == Ending::camerasReaped)
        {
            for (int i = 0; i < 3; ++i)
            {
                auto capture = createCameraCapture();
                capture->open (i, {});
                cameras.latest()->await ([] (const Record& r) { return r.frames > 0; });
                if (i == 0)
                    cameras.latest()->holdClose();
                reapCameraCapture (std::move (capture));
            }
            cameras.control (0)->releaseClose();
            for (int i = 0; i < 3; ++i)
                if (! cameras.control (i)->await ([] (const Record& r) { return r.deleted; }))
                    std::exit (3);
        }
        if (ending == Ending::oneCaptureLeaked)
            createCameraCapture().release();
    }
}

int leakReportsAtExit (Ending ending)
{
    return testsupport::leakReportsAtExit ([ending] { useCameras (ending); });
}
} // namespace

TEST (CameraReaper, StopsAtOnceThenClosesAndDeletesNewestFirstWithoutBlockingTheCaller)
{
    FakeCameras cameras;
    std::vector<std::unique_ptr<CameraCapture>> captures;
    for (int i = 0; i < 4; ++i)
    {
        captures.push_back (createCameraCapture());
        captures.back()->open (i, {});
        ASSERT_TRUE (cameras.latest()->await ([] (const Record& r) { return r.frames > 0; }));
    }
    auto& oldest = *cameras.control (0);
    oldest.holdClose();

    // An empty pointer is no capture.
    reapCameraCapture (nullptr);

    // The reaper blocks in the oldest one's close while the newer ones arrive.
    ASSERT_TRUE (reapReturnsAtOnce (std::move (captures[0]), oldest));
    ASSERT_TRUE (oldest.await ([] (const Record& r) { return r.closesBegun == 1; }));

    for (int i = 1; i < 4; ++i)
    {
        auto& control = *cameras.control (i);
        ASSERT_TRUE (reapReturnsAtOnce (std::move (captures[(size_t) i]), oldest)) << "capture " << i;
        EXPECT_EQ (control.read().stops, 1) << "capture " << i;
        EXPECT_TRUE (control.await ([] (const Record& r) { return ! r.running; })) << "capture " << i;
        EXPECT_EQ (control.read().closesBegun, 0) << "capture " << i;
    }
    EXPECT_FALSE (oldest.read().deleted);

    oldest.releaseClose();
    std::vector<Record> records;
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE (cameras.control (i)->await ([] (const Record& r) { return r.deleted; })) << "capture " << i;
        records.push_back (cameras.control (i)->read());
        EXPECT_EQ (records.back().closesDone, 1) << "capture " << i;
    }

    std::vector<int> deletionOrder { 0, 1, 2, 3 };
    std::sort (deletionOrder.begin(), deletionOrder.end(),
               [&] (int a, int b) { return records[(size_t) a].deletedStamp < records[(size_t) b].deletedStamp; });
    EXPECT_EQ (deletionOrder, (std::vector<int> { 0, 3, 2, 1 }));
}

TEST (CameraReaper, RunsAsANicerThreadNamedAfterItself)
{
    FakeCameras cameras;
    reapCameraCapture (createCameraCapture());
    ASSERT_TRUE (cameras.latest()->await ([] (const Record& r) { return r.deleted; }));

    // The system keeps the first 15 bytes of "Sonolume Camera Reaper".
    const auto reaper = findThread ("Sonolume Camera");
    ASSERT_NE (reaper, 0);
    EXPECT_EQ (getpriority (PRIO_PROCESS, (id_t) reaper), std::min (getpriority (PRIO_PROCESS, 0) + 10, 19));
}

TEST (CameraReaper, LeavesNothingForTheLeakDetectorAtExit)
{
    const auto withoutCameras = leakReportsAtExit (Ending::noCameras);

    EXPECT_EQ (leakReportsAtExit (Ending::camerasReaped), withoutCameras);
    // The check sees a leak when there is one.
    EXPECT_GT (leakReportsAtExit (Ending::oneCaptureLeaked), withoutCameras);
}
