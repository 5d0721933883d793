/*
 * Exercises the fake camera through the CameraCapture interface while steering it through its
 * FakeCameraControl. Each test installs the maker with FakeCameras, creates a capture, takes its
 * control from latest() and opens it, which starts the feed thread. The test then waits on the
 * control's record for what the feed has done before it checks the capture. Errors take a further
 * step: they are posted to the message loop, which the test has to run.
 */
#include "tests/TestSupport.h"
#include "tests/capture/camera/FakeCameraCapture.h"

#include <gtest/gtest.h>

#include <thread>

// The fake camera that the camera widget's tests drive: it has to behave like a back end.
namespace
{
using Record = FakeCameraControl::Record;

juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}
} // namespace

TEST (FakeCamera, DeliversTestPatternFramesUntilClosed)
{
    FakeCameras cameras;
    auto capture = createCameraCapture();
    auto control = cameras.latest();
    EXPECT_TRUE (capture->latestFrame().isNull());

    ASSERT_TRUE (capture->open (-1, {}));
    ASSERT_TRUE (control->await ([] (const Record& r) { return r.frames >= 2; }));
    EXPECT_TRUE (capture->isRunning());
    EXPECT_GE (capture->frameCount(), 2);

    const auto frame = capture->latestFrame();
    ASSERT_EQ (frame.getBounds(), juce::Rectangle<int> (1280, 720));
    EXPECT_EQ (frame.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (pixel (frame, 0, 0), juce::Colours::white);
    // Bar index 1279 * 7 / 1280 = 6, the last one, blue. Row 719 lies below the bars (719 * 4 >=
    // 720 * 3), where the ramp ends at 255 * 1279 / 1279 = 255.
    EXPECT_EQ (pixel (frame, 1279, 0), juce::Colour (0xFF0000FF));
    EXPECT_EQ (pixel (frame, 0, 719), juce::Colours::black);
    EXPECT_EQ (pixel (frame, 1279, 719), juce::Colours::white);

    // The stream opens an existing file at its end, so a picture from an earlier run has to be cut
    // off first.
    juce::FileOutputStream png (testsupport::outputFolder().getChildFile ("fake-camera-frame.png"));
    png.setPosition (0);
    png.truncate();
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (frame, png));

    control->steer ([] (FakeCameraControl::Steering& s) { s.width = 320; s.height = 240; });
    // The condition runs under the control's lock and takes the frame lock inside it. That cannot
    // deadlock because publishFrame lets go of the frame lock before it notes the frame, and that
    // note wakes this wait.
    ASSERT_TRUE (control->await ([&] (const Record&) { return capture->latestFrame().getWidth() == 320; }));
    EXPECT_EQ (capture->latestFrame().getHeight(), 240);

    capture->close();
    const auto countAtClose = capture->frameCount();
    EXPECT_FALSE (capture->isRunning());
    EXPECT_TRUE (capture->latestFrame().isNull());
    EXPECT_EQ (capture->frameCount(), countAtClose);
    EXPECT_EQ (control->read().openedIndices.size(), 1);
    EXPECT_EQ (control->read().openedIndices[0], -1);
    EXPECT_EQ (control->read().closesDone, 1);
}

TEST (FakeCamera, StallsWhileNotDeliveringAndResumes)
{
    FakeCameras cameras;
    // Has to precede createCameraCapture, which copies this steering into the new control.
    cameras.steeringOfNewFakes.delivering = false;
    auto capture = createCameraCapture();
    auto control = cameras.latest();

    capture->open (1, {});
    ASSERT_TRUE (control->await ([] (const Record& r) { return r.running; }));
    EXPECT_FALSE (control->await ([] (const Record& r) { return r.frames > 0; }, 100));
    EXPECT_TRUE (capture->latestFrame().isNull());

    control->setDelivering (true);
    EXPECT_TRUE (control->await ([] (const Record& r) { return r.frames > 0; }));
    EXPECT_TRUE (capture->isRunning());

    // once the feed has acted on a stop, no frame follows
    control->setDelivering (false);
    // The feed notes a steering only after the frame it published under it, so the count read next
    // is final. Here delivering on is steering 1 and off is steering 2; the wait ends once 2 is
    // applied.
    ASSERT_TRUE (control->awaitSteering());
    const auto frames = capture->frameCount();
    EXPECT_FALSE (control->await ([=] (const Record& r) { return r.frames > frames; }, 100));
}

// A failure ends the feed, is logged, and reaches onError on the message thread only while the
// capture exists; one set before open is reported by the feed that open starts.
TEST (FakeCamera, ReportsAFailureOnTheMessageThreadWhileItExists)
{
    struct Case
    {
        bool failBeforeOpen, deleteBeforeDelivery;
    };

    ensureLogging();
    for (const auto c : { Case { false, false }, Case { true, false }, Case { false, true } })
    {
        const auto where = ::testing::Message() << "fail before open " << c.failBeforeOpen
                                                << ", deleted before delivery " << c.deleteBeforeDelivery;
        FakeCameras cameras;
        auto capture = createCameraCapture();
        auto control = cameras.latest();
        juce::StringArray received;
        bool onMessageThread = true;
        const auto onError = [&] (const juce::String& text) {
            received.add (text);
            onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
        };

        if (c.failBeforeOpen)
            control->fail ("The camera was disconnected.");
        capture->open (0, onError);
        if (! c.failBeforeOpen)
        {
            ASSERT_TRUE (control->await ([] (const Record& r) { return r.frames > 0; })) << where;
            control->fail ("The camera was disconnected.");
        }
        // The error is counted after its message is posted, so from here on the message is in the
        // queue but not yet delivered.
        ASSERT_TRUE (control->await ([] (const Record& r) { return r.errorsReported == 1 && ! r.running; })) << where;
        EXPECT_FALSE (capture->isRunning()) << where;

        // Deleting clears the alive flag that the queued message checks, so the callback is
        // skipped.
        if (c.deleteBeforeDelivery)
            capture.reset();
        FakeCameras::deliverPostedErrors();

        EXPECT_EQ (received.joinIntoString ("|"), c.deleteBeforeDelivery ? "" : "The camera was disconnected.") << where;
        EXPECT_TRUE (onMessageThread) << where;
    }
    EXPECT_TRUE (testsupport::readLog().contains ("Camera: The camera was disconnected."));
}

TEST (FakeCamera, HeldCloseWaitsForTheRelease)
{
    FakeCameras cameras;
    auto capture = createCameraCapture();
    auto control = cameras.latest();
    capture->open (0, {});
    // Only after open, which itself waits while close is held and would block this thread for
    // good.
    control->holdClose();

    std::thread closing ([&] { capture->close(); });
    ASSERT_TRUE (control->await ([] (const Record& r) { return r.closesBegun == 1; }));
    EXPECT_EQ (control->read().closesDone, 0);

    control->releaseClose();
    EXPECT_TRUE (control->await ([] (const Record& r) { return r.closesDone == 1; }));
    closing.join();
    EXPECT_FALSE (capture->isRunning());
}
