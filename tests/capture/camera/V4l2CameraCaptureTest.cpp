/*
 * Drives a camera capture from the test thread, which doubles as the message thread, while the
 * capture's own feed thread works against in-memory video nodes. A test adds nodes, opens the
 * capture and waits until the feed sits in poll; by then the device is set up and its buffers are
 * mapped. It then delivers frames, unplugs the node or ends the feed, and checks pictures, error
 * texts, log lines and the counts of open descriptors and mapped buffers. Errors are posted rather
 * than called directly, so a test must run the message loop before it can conclude that one came
 * or did not come.
 */
#include "capture/camera/CameraTexts.h"
#include "capture/camera/V4l2CameraCapture.h"
#include "engine/support/Log.h"
#include "tests/LogWatch.h"
#include "tests/capture/camera/CameraFrameFixtures.h"
#include "tests/capture/camera/CaptureProbe.h"
#include "tests/capture/camera/FakeVideoDevices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>

// A feed on the V4L2 back end over fake devices: frames become pictures, each failure reaches
// the owner once on the message thread, stopping and reaping never wait for a device, and no
// device node or buffer is left behind.
namespace
{
constexpr const char* node = "/dev/video0";

// Exactly one poller, not at least one: a second feed still waiting on its device would keep this
// from holding. The wait gives up after the fake's default five seconds.
bool awaitPolling (FakeVideoDevices& devices)
{
    return devices.await ([] (const FakeVideoDevices& d) { return d.waitingInPoll() == 1; });
}

// For feeds that release their device on their own thread some time after the call that ended
// them. Closing a descriptor in the fake does not lower the mapping count, so a buffer that was
// never unmapped still shows here.
bool awaitNothingOpen (FakeVideoDevices& devices)
{
    return devices.await ([] (const FakeVideoDevices& d) { return d.openDescriptors() == 0 && d.mappedBuffers() == 0; });
}

// Runs the work on another thread, so that one that blocks fails the test instead of hanging it
// (the camera then vanishes, which wakes a feed waiting for it): whether it returned within the
// time, and how long it took.
std::pair<bool, double> timed (FakeVideoDevices& devices, std::function<void()> work, int timeoutMs = 2000)
{
    // Timed on the thread that does the work, from when it begins: a loaded machine may start
    // that thread late.
    const auto began = std::make_shared<std::atomic<double>> (0.0);
    // The async launch policy guarantees a thread of its own. A deferred task would never become
    // ready in wait_for and would run only in get(), on the caller's thread.
    auto running = std::async (std::launch::async, [began, work = std::move (work)]
    {
        *began = juce::Time::getMillisecondCounterHiRes();
        work();
        return juce::Time::getMillisecondCounterHiRes() - *began;
    });
    const auto returned = running.wait_for (std::chrono::milliseconds (timeoutMs)) == std::future_status::ready;
    if (! returned)
    {
        // Must come before the return: the destructor of a future from std::async blocks until its
        // task ends, so work stuck on a waiting feed would hang here. That same blocking keeps
        // whatever the work captured by reference alive long enough. The node must have been added
        // to the fake beforehand.
        devices.vanish (node);
        return { false, juce::Time::getMillisecondCounterHiRes() - began->load() };
    }
    return { true, running.get() };
}
} // namespace

TEST (V4l2CameraCapture, FramesBecomeOpaquePicturesAndWhatCannotBeReadIsDropped)
{
    ensureLogging();
    FakeV4l2Cameras cameras;
    auto camera = FakeVideoDevices::camera (node, "Desk Camera", V4L2_PIX_FMT_YUYV, 640, 480);
    // Makes the stride differ from the pixel width: YUYV takes 2 bytes a pixel, so a row is 640 *
    // 2 + 16 = 1296 bytes, the stride expected in the log line below. A reader that ignored the
    // padding would shear the picture.
    camera.rowPadding = 16;
    cameras->add (camera);

    LogWatch log;
    CaptureProbe probe;
    EXPECT_FALSE (probe.capture->isRunning());
    EXPECT_TRUE (probe.capture->latestFrame().isNull());
    probe.open (-1);
    ASSERT_TRUE (awaitPolling (*cameras));
    EXPECT_TRUE (probe.capture->isRunning());
    EXPECT_EQ (cameras->mappedBuffers(), V4l2CameraCapture::bufferCount);

    const auto bars = cameraframes::colourBars (640, 480);
    const auto frame = cameraframes::toYuyv (bars, 16);
    // The fake queues frames without limit and hands out one for each dequeue, so none of the
    // three is lost if the feed lags behind.
    for (int i = 0; i < 3; ++i)
        cameras->deliver (node, frame);
    ASSERT_TRUE (probe.awaitFrames (3));
    const auto picture = probe.capture->latestFrame();
    EXPECT_EQ (picture.getFormat(), juce::Image::ARGB);
    // The tolerance leaves room for rounding on the way to YUYV and back.
    EXPECT_LE (cameraframes::largestDifference (picture, bars, bars.getBounds()), 2);
    EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 255);

    // a short frame and one the driver marks damaged are taken but not published
    cameras->deliver (node, { frame.begin(), frame.begin() + 1000 });
    cameras->deliver (node, frame, true);
    // A good frame behind the two bad ones. A count of 4 alone could come from a bad frame being
    // published, so the test also waits until all 3 + 3 = 6 frames were taken and then checks that
    // the count is still 4.
    cameras->deliver (node, frame);
    ASSERT_TRUE (probe.awaitFrames (4));
    EXPECT_TRUE (cameras->await ([] (const FakeVideoDevices& d) { return d.framesTaken (node) == 6; }));
    EXPECT_EQ (probe.capture->frameCount(), 4);

    EXPECT_EQ (log.newLinesStartingWith ("Camera: ").joinIntoString ("|"), "Camera: opened Desk Camera 640x480 YUYV stride 1296 (top-down)");

    probe.capture->close();
    EXPECT_FALSE (probe.capture->isRunning());
    EXPECT_TRUE (probe.capture->latestFrame().isNull());
    EXPECT_EQ (probe.capture->frameCount(), 4) << "never reset";
    // Checked without waiting, unlike after stop(): close() must have let the device go by the
    // time it returns.
    EXPECT_EQ (cameras->openDescriptors(), 0);
    EXPECT_EQ (cameras->mappedBuffers(), 0);
    CaptureProbe::deliverPosted();
    EXPECT_TRUE (probe.errors.isEmpty()) << probe.errors.joinIntoString ("|");
}

// Runs each case on a fresh fake and capture, and expects the same text once from the callback and
// once in the log.
TEST (V4l2CameraCapture, EachFailureReachesTheOwnerOnceOnTheMessageThread)
{
    using Node = FakeVideoDevices::Node;
    const auto yuyvCamera = [] { return FakeVideoDevices::camera (node, "USB Camera"); };
    // Builds a one-node list from the ordinary YUYV camera with a single property altered, so that
    // each case differs from a working camera only in its cause of failure.
    const auto with = [=] (std::function<void (Node&)> change) {
        auto made = yuyvCamera();
        change (made);
        return std::vector<Node> { made };
    };

    struct Case
    {
        const char* name;
        std::vector<Node> nodes;
        juce::String text;
    };
    // The cases fail at different stages. With openError alone the first open already fails; with
    // successfulOpens = 1 the listing's open passes (0 >= 1 is false) and the feed's fails (1 >=
    // 1). A camera in use opens but answers EBUSY when a mode is set, and driverBuffers = 0 makes
    // the buffer request succeed with a count of 0.
    const Case cases[] {
        { "no video node", {}, CameraTexts::noCamera },
        { "a metadata node alone", with ([] (Node& n) { n.capabilities = V4L2_CAP_META_CAPTURE; }), CameraTexts::noCamera },
        { "every node refused for want of permission", with ([] (Node& n) { n.openError = EACCES; }), CameraTexts::notPermitted },
        { "the camera refused for want of permission", with ([] (Node& n) { n.openError = EACCES; n.successfulOpens = 1; }),
          "Sonolume may not open the camera. Add your user to the video group, then log in again." },
        { "the camera in use", with ([] (Node& n) { n.inUse = true; }), "The camera is in use by another app. Close it and try again." },
        { "another failure to open", with ([] (Node& n) { n.openError = EIO; n.successfulOpens = 1; }),
          "Could not open the camera (Input/output error)." },
        { "no buffers", with ([] (Node& n) { n.driverBuffers = 0; }), "Could not open the camera (Cannot allocate memory)." },
        { "only H.264", with ([] (Node& n) { n.formats = { { V4L2_PIX_FMT_H264, { { 1280, 720 } } } }; n.current = { V4L2_PIX_FMT_H264, 1280, 720 }; }),
          "This camera offers no video format Sonolume can read." },
    };

    ensureLogging();
    for (const auto& c : cases)
    {
        FakeV4l2Cameras cameras;
        for (const auto& n : c.nodes)
            cameras->add (n);

        LogWatch log;
        CaptureProbe probe;
        probe.open (0);
        ASSERT_TRUE (probe.awaitError()) << c.name;
        // Keeps the loop running after the first error so that a second report would have time to
        // arrive and spoil the comparison.
        testsupport::runMessageLoop (20);
        EXPECT_EQ (probe.errors.joinIntoString ("|"), c.text) << c.name;
        EXPECT_EQ (probe.offMessageThread, 0) << c.name;
        EXPECT_EQ (log.newLinesStartingWith ("Camera: ").joinIntoString ("|"), "Camera: " + c.text) << c.name;
        EXPECT_FALSE (probe.capture->isRunning()) << c.name;
        EXPECT_TRUE (awaitNothingOpen (*cameras)) << c.name;
    }
}

TEST (V4l2CameraCapture, ACameraUnpluggedWhileStreamingReportsItsDisconnectionOnce)
{
    FakeV4l2Cameras cameras;
    cameras->add (FakeVideoDevices::camera (node, "USB Camera"));
    CaptureProbe probe;
    probe.open (0);
    ASSERT_TRUE (awaitPolling (*cameras));
    cameras->deliver (node, cameraframes::barsFrame (V4L2_PIX_FMT_YUYV, 640, 480));
    // The frame proves that the feed is streaming, so the loss that follows counts as a
    // disconnection and not as a failure to open.
    ASSERT_TRUE (probe.awaitFrames (1));

    cameras->vanish (node);
    ASSERT_TRUE (probe.awaitError());
    testsupport::runMessageLoop (50);
    EXPECT_EQ (probe.errors.joinIntoString ("|"), "The camera was disconnected.");
    EXPECT_EQ (probe.offMessageThread, 0);
    EXPECT_FALSE (probe.capture->isRunning());
    EXPECT_TRUE (awaitNothingOpen (*cameras));

    // opened again, it finds no camera
    probe.errors.clear();
    probe.open (0);
    ASSERT_TRUE (probe.awaitError());
    EXPECT_EQ (probe.errors.joinIntoString ("|"), CameraTexts::noCamera);
}

// Reported by a capture that has gone, by a feed that was stopped or by one opened before the
// current one: never delivered.
TEST (V4l2CameraCapture, AnErrorOfAGoneCaptureOrAnEarlierFeedNeverArrives)
{
    ensureLogging();
    FakeV4l2Cameras cameras;
    // Sleeps instead of running the message loop: the log line shows that the feed has reported,
    // while the posted error stays undelivered for the test to outdate. The count runs from the
    // creation of the LogWatch, hence 2 for the second report in the same block.
    const auto awaitReport = [] (const LogWatch& log, int count) {
        for (int i = 0; i < 5000 && log.newLinesStartingWith ("Camera: No camera").size() < count; ++i)
            juce::Thread::sleep (1);
        return log.newLinesStartingWith ("Camera: No camera").size() == count;
    };

    juce::StringArray delivered;
    const auto record = [&delivered] (const juce::String& text) { delivered.add (text); };
    {
        LogWatch log;
        auto capture = createCameraCapture();
        capture->open (0, record);
        ASSERT_TRUE (awaitReport (log, 1));
        // The capture goes while its error is still in the queue; the message loop runs only
        // later, when nothing may arrive from it.
        capture.reset();
    }
    {
        LogWatch log;
        auto capture = createCameraCapture();
        capture->open (0, record);
        ASSERT_TRUE (awaitReport (log, 1));
        capture->stop();
        CaptureProbe::deliverPosted();

        capture->open (0, record);
        ASSERT_TRUE (awaitReport (log, 2));
        cameras->add (FakeVideoDevices::camera (node, "USB Camera"));
        // The second feed's error is still pending when this third feed opens, now with a camera
        // present. Delivering messages while the new feed runs shows that the old error is not
        // mistaken for its own.
        capture->open (0, record);
        ASSERT_TRUE (awaitPolling (*cameras));
        CaptureProbe::deliverPosted();
        capture->close();
    }
    CaptureProbe::deliverPosted();
    EXPECT_TRUE (delivered.isEmpty()) << delivered.joinIntoString ("|");
}

TEST (V4l2CameraCapture, StoppingAFeedThatWaitsForFramesReturnsAtOnce)
{
    FakeV4l2Cameras cameras;
    // No frame is ever delivered, so the feed stays in poll until the stop itself wakes it.
    cameras->add (FakeVideoDevices::camera (node, "Silent Camera"));

    for (const auto how : { "close", "stop, then close" })
    {
        CaptureProbe probe;
        probe.open (0);
        ASSERT_TRUE (awaitPolling (*cameras)) << how;

        if (juce::String (how).startsWith ("stop"))
        {
            const auto [returned, ms] = timed (*cameras, [&] { probe.capture->stop(); });
            ASSERT_TRUE (returned) << how;
            EXPECT_LT (ms, 100.0) << how;
            EXPECT_TRUE (awaitNothingOpen (*cameras)) << how << ": the thread ends by itself";
        }
        // In the second round this closes a feed that has already been stopped and has ended,
        // which must be harmless and just as quick.
        const auto [returned, ms] = timed (*cameras, [&] { probe.capture->close(); });
        ASSERT_TRUE (returned) << how;
        EXPECT_LT (ms, 250.0) << how;
        EXPECT_EQ (cameras->openDescriptors(), 0) << how;
        EXPECT_EQ (cameras->mappedBuffers(), 0) << how;
        CaptureProbe::deliverPosted();
        EXPECT_TRUE (probe.errors.isEmpty()) << how << ": " << probe.errors.joinIntoString ("|");
    }
}

TEST (V4l2CameraCapture, ReapingAStreamingFeedReturnsAtOnceAndLetsTheDeviceGo)
{
    FakeV4l2Cameras cameras;
    cameras->add (FakeVideoDevices::camera (node, "USB Camera"));
    auto capture = createCameraCapture();
    capture->open (0, {});
    ASSERT_TRUE (awaitPolling (*cameras));
    // Not awaited, so the reaping may meet the feed while it is handling a frame.
    cameras->deliver (node, cameraframes::barsFrame (V4L2_PIX_FMT_YUYV, 640, 480));

    const auto [returned, ms] = timed (*cameras, [&] { reapCameraCapture (std::move (capture)); });
    ASSERT_TRUE (returned);
    EXPECT_LT (ms, 100.0);
    EXPECT_TRUE (awaitNothingOpen (*cameras));
}

// Opening again ends the earlier feed first: one device node open at a time.
TEST (V4l2CameraCapture, ReopeningOnAnotherCameraLetsTheFirstGo)
{
    FakeV4l2Cameras cameras;
    cameras->add (FakeVideoDevices::camera ("/dev/video0", "Front", V4L2_PIX_FMT_NV12, 320, 240));
    cameras->add (FakeVideoDevices::camera ("/dev/video1", "Back", V4L2_PIX_FMT_MJPEG, 320, 240));

    CaptureProbe probe;
    for (const auto index : { 0, 1, 0 })
    {
        probe.open (index);
        ASSERT_TRUE (awaitPolling (*cameras)) << index;
        EXPECT_EQ (cameras->openDescriptors(), 1) << index;
        const auto path = "/dev/video" + juce::String (index);
        const auto mode = cameras->currentMode (path);
        // The count carries on across openings, so the wait is for one more than before rather
        // than for 1.
        const auto before = probe.capture->frameCount();
        cameras->deliver (path, cameraframes::barsFrame (mode.fourCC, mode.width, mode.height));
        ASSERT_TRUE (probe.awaitFrames (before + 1)) << index;
    }
    EXPECT_EQ (cameras->streamed().joinIntoString ("|"), "/dev/video0|/dev/video1|/dev/video0");
    // Destroying the capture without close() must also release the device before it returns, as
    // the checks below do not wait.
    probe.capture.reset();
    EXPECT_EQ (cameras->openDescriptors(), 0);
    EXPECT_EQ (cameras->mappedBuffers(), 0);
}
