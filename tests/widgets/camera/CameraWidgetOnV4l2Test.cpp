/*
 * Runs the camera widget on fake video devices and checks what it paints, reports and lists. Each
 * test passes a callback that builds its own devices and harness for the theme it is given and
 * returns the painted image to be saved. The fakes are declared before the harness, so they
 * outlive the widget that uses them. Ticks move the widget on, and tickUntil repeats them where
 * the result arrives later.
 */
#include "tests/capture/camera/CameraFrameFixtures.h"
#include "tests/capture/camera/FakeVideoDevices.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "tests/widgets/camera/CameraPictureChecks.h"
#include "widgets/camera/CameraWidget.h"

// The camera widget on the V4L2 back end over fake devices: the picture a camera streams, and
// what the widget says and offers when there is no camera at all.
using namespace widgettest;

namespace
{
constexpr const char* node = "/dev/video0";

// Ticks the widget as the heartbeat does until the condition holds; false after the time-out.
bool tickUntil (WidgetHarness& h, const std::function<bool()>& condition, int timeoutMs = 5000)
{
    // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps to
    // zero. The time-out must not be negative: the cast would turn -1 into about 49 days.
    for (const auto start = juce::Time::getMillisecondCounter(); juce::Time::getMillisecondCounter() - start < (juce::uint32) timeoutMs;)
    {
        h.tick();
        if (condition())
            return true;
        testsupport::runMessageLoop (2);
    }
    return false;
}
} // namespace

TEST (CameraWidgetOnV4l2, AStreamingCameraIsShownMirroredInBothThemes)
{
    savePicturesInBothThemes ("camera-v4l2-colour-bars", [] (bool light)
    {
        FakeV4l2Cameras cameras;
        cameras->add (FakeVideoDevices::camera (node, "USB Camera", V4L2_PIX_FMT_YUYV, 1280, 720));
        // Declared outside the inner block so that the harness, and the widget with it, is gone
        // before the descriptors are counted, while the picture can still be returned.
        juce::Image image;
        {
            WidgetHarness h ("camera", { .light = light });
            h.setSize (367, 242);
            auto& widget = h.as<CameraWidget>();
            widget.setCorner (0.3f);

            h.tick();
            // The frame is delivered only once a poll is pending, so it reaches a capture that is
            // already listening and does not race its start-up.
            EXPECT_TRUE (cameras->await ([] (const FakeVideoDevices& d) { return d.waitingInPoll() == 1; }));
            cameras->deliver (node, cameraframes::barsFrame (V4L2_PIX_FMT_YUYV, 1280, 720));
            EXPECT_TRUE (tickUntil (h, [&] { return widget.getDisplayImage().isValid(); }));
            EXPECT_EQ (widget.getDisplayImage().getBounds(), juce::Rectangle<int> (1280, 720));
            EXPECT_TRUE (widget.placeholderText().isEmpty());

            // 1280 x 720 covers 367 x 242 with frame columns 94 to 1185, mirrored
            image = paintOnCanvas (h);
            // The height decides the scale, 242 / 720 = 0.336. Pixel 20 is thus about 60 frame
            // columns in from the left edge, which the mirror turns into 1185 - 60 = 1125.
            for (const auto& [x, frameColumn] : { std::pair { 20, 1125 }, { 200, 590 }, { 346, 156 } })
            {
                const auto painted = image.getPixelAt (x, 121);
                EXPECT_TRUE (isNear (painted, cameraframes::barColour (frameColumn, 1280))) << x << ": " << painted.toDisplayString (true);
            }
        }
        // the widget's capture is closed on the reaper thread
        EXPECT_TRUE (cameras->await ([] (const FakeVideoDevices& d) { return d.openDescriptors() == 0 && d.mappedBuffers() == 0; }));
        return image;
    });
}

TEST (CameraWidgetOnV4l2, WithoutACameraItSaysNoneWasFoundAndOffersTheDefaultAlone)
{
    savePicturesInBothThemes ("camera-v4l2-no-camera", [] (bool light)
    {
        FakeV4l2Cameras cameras;
        auto metadata = FakeVideoDevices::camera ("/dev/video1", "USB Camera");
        // Without V4L2_CAP_VIDEO_CAPTURE the node exists but delivers no pictures, so it must
        // neither count as a camera nor appear among the device choices below.
        metadata.capabilities = V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING;
        cameras->add (metadata);

        WidgetHarness h ("camera", { .light = light });
        h.setSize (367, 242);
        auto& widget = h.as<CameraWidget>();
        EXPECT_TRUE (tickUntil (h, [&] { return widget.getStatus().isNotEmpty(); }));
        EXPECT_EQ (widget.getStatus(), "No camera was found.");
        EXPECT_EQ (widget.placeholderText(), "No camera was found.");

        const auto editor = widget.createSettingsEditor ([] {});
        const auto& rows = settingsrows::stackOf (*editor);
        EXPECT_EQ (settingsrows::items (rows, "Device").joinIntoString ("|"), "Default");
        EXPECT_EQ (settingsrows::selected (rows, "Device"), 0);

        const auto image = paintOnCanvas (h);
        EXPECT_GT (countPixels (image, image.getBounds().reduced (20), [] (juce::Colour c) { return c != theme().plotBackground; }), 100)
            << "the text shows";
        return image;
    });
}
