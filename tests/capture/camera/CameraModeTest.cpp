/*
 * Follows the choice of a camera mode in three stages: the pure choice from a list, the list read
 * from a device, and a feed that asks the device for the chosen mode and delivers a frame in
 * whatever mode the device ends up in. The describe helpers turn modes into text, so the tables
 * compare format, size and order at once. The feed test also checks the log, the errors and what
 * was asked of the camera.
 */
#include "capture/camera/CameraMode.h"
#include "capture/camera/CameraTexts.h"
#include "engine/support/Log.h"
#include "tests/LogWatch.h"
#include "tests/capture/camera/CameraFrameFixtures.h"
#include "tests/capture/camera/CaptureProbe.h"
#include "tests/capture/camera/FakeVideoDevices.h"

#include <gtest/gtest.h>

// Which of its modes a camera is read in: the largest within 1280 x 720, else the smallest; the
// format decides between equal sizes; formats the back end cannot convert do not count.
namespace
{
constexpr auto mjpg = V4L2_PIX_FMT_MJPEG, yuyv = V4L2_PIX_FMT_YUYV, nv12 = V4L2_PIX_FMT_NV12, bgra = V4L2_PIX_FMT_ABGR32,
               h264 = V4L2_PIX_FMT_H264;

juce::String describe (const CameraMode& mode)
{
    return fourCCText (mode.fourCC) + " " + juce::String (mode.width) + "x" + juce::String (mode.height);
}

// Keeps the order of the modes, so a comparison also checks the order of listing; no modes give an
// empty text.
juce::String describe (const std::vector<CameraMode>& modes)
{
    juce::StringArray texts;
    for (const auto& mode : modes)
        texts.add (describe (mode));
    return texts.joinIntoString (", ");
}
} // namespace

TEST (CameraMode, TheLargestModeWithin720pWinsAndTheFormatDecidesBetweenEqualSizes)
{
    struct Case
    {
        std::vector<CameraMode> modes;
        const char* chosen;
    };
    // Both sides must fit: 1280x800 is too tall, so 320x240 wins against it, and without that one
    // 1280x800 is taken as the smallest. At equal size the cases rank NV12 before YUYV, YUYV
    // before AR24 and AR24 before MJPG, whatever the order of listing. A mode with a zero side is
    // passed over, even if it is the only one.
    const Case cases[] {
        { { { mjpg, 1920, 1080 }, { yuyv, 1280, 720 }, { nv12, 1280, 720 } }, "NV12 1280x720" },
        { { { yuyv, 1920, 1080 }, { yuyv, 3840, 2160 } }, "YUYV 1920x1080" },
        { { { yuyv, 3840, 2160 }, { mjpg, 1920, 1080 } }, "MJPG 1920x1080" },
        { { { yuyv, 640, 480 }, { mjpg, 1280, 720 } }, "MJPG 1280x720" },
        { { { mjpg, 1280, 720 }, { bgra, 1280, 720 }, { yuyv, 1280, 720 } }, "YUYV 1280x720" },
        { { { mjpg, 1280, 720 }, { bgra, 1280, 720 } }, "AR24 1280x720" },
        { { { yuyv, 1280, 800 }, { yuyv, 1920, 1080 }, { yuyv, 320, 240 } }, "YUYV 320x240" },
        { { { yuyv, 1280, 800 }, { yuyv, 1920, 1080 } }, "YUYV 1280x800" },
        { { { nv12, 640, 480 }, { nv12, 640, 480 } }, "NV12 640x480" },
        { { { yuyv, 0, 720 }, { mjpg, 160, 120 } }, "MJPG 160x120" },
        { { { yuyv, 0, 0 } }, "none" },
        { {}, "none" },
    };
    for (const auto& c : cases)
    {
        const auto chosen = chooseCameraMode (c.modes);
        EXPECT_EQ (chosen ? describe (*chosen) : juce::String ("none"), c.chosen) << describe (c.modes);
    }
}

TEST (CameraMode, TheDeviceListsItsConvertibleFormatsAndARangeAsItsLargestSizeAnd720p)
{
    FakeVideoDevices devices;
    FakeVideoDevices::Node node;
    node.path = "/dev/video0";
    // The YUYV range reaches 720p in whole steps, 160 + 140 * 8 = 1280 and 120 + 75 * 8 = 720, so
    // it gives two modes. From 100 in steps of 7 neither 1280 nor 720 is met, so NV12 gives only
    // its largest size, and the BGR4 range ends below 720p. H.264 and RGB565 are left out as not
    // convertible.
    node.formats = {
        { h264, { { 1920, 1080 } } },
        { mjpg, { { 1920, 1080 }, { 640, 480 } } },
        { yuyv, {}, FakeVideoDevices::SizeRange { 160, 1920, 8, 120, 1080, 8 } },
        { nv12, {}, FakeVideoDevices::SizeRange { 100, 2000, 7, 100, 2000, 7 } },
        { V4L2_PIX_FMT_BGR32, {}, FakeVideoDevices::SizeRange { 320, 640, 1, 240, 480, 1 } },
        { V4L2_PIX_FMT_RGB565, { { 640, 480 } } },
    };
    devices.add (node);

    const auto fd = devices.open ("/dev/video0");
    ASSERT_GE (fd, 0);
    EXPECT_EQ (describe (listCameraModes (devices, fd)),
               "MJPG 1920x1080, MJPG 640x480, YUYV 1920x1080, YUYV 1280x720, NV12 2000x2000, BGR4 640x480");
    devices.close (fd);
}

// The same choice on a running feed, through the fake device; a mode the camera refuses leaves
// its current format, read when the back end converts it.
TEST (CameraMode, AFeedAsksForTheChosenModeAndFallsBackToTheCurrentFormat)
{
    struct Case
    {
        const char* name;
        std::vector<FakeVideoDevices::Format> formats;
        // The mode the device is in before the feed opens it, which is what remains if it refuses
        // the change or lists no sizes.
        CameraMode current;
        bool refusesModes;
        // Empty when no mode could be chosen, so the feed requests none and the current format has
        // to do.
        const char* asked;
        const char* error;
        bool refusalLogged;
        const char* opened;
    };
    // The strides in the last column follow from the format: NV12 has one byte of luma per pixel,
    // 1280; YUYV has two, 1920 * 2 = 3840; MJPG has no rows and reports 0.
    const Case cases[] {
        { "720p in three formats", { { mjpg, { { 1920, 1080 } } }, { yuyv, { { 1280, 720 } } }, { nv12, { { 1280, 720 } } } }, { mjpg, 1920, 1080 },
          false, "NV12 1280x720", "", false, "1280x720 NV12 stride 1280" },
        { "only beyond 720p", { { yuyv, { { 1920, 1080 }, { 3840, 2160 } } } }, { yuyv, 3840, 2160 }, false, "YUYV 1920x1080", "", false,
          "1920x1080 YUYV stride 3840" },
        { "only H.264", { { h264, { { 1920, 1080 } } } }, { h264, 1920, 1080 }, false, "", CameraTexts::noReadableFormat, false, "" },
        { "refused, current readable", { { yuyv, { { 1280, 720 } } }, { mjpg, { { 640, 480 } } } }, { mjpg, 640, 480 }, true,
          "YUYV 1280x720", "", true, "640x480 MJPG stride 0" },
        { "refused, current unreadable", { { yuyv, { { 1280, 720 } } }, { h264, { { 640, 480 } } } }, { h264, 640, 480 }, true,
          "YUYV 1280x720", CameraTexts::unreadableFormat, true, "" },
        { "no sizes listed, current readable", { { yuyv, {} } }, { yuyv, 320, 240 }, false, "", "", false, "320x240 YUYV stride 640" },
        { "no sizes listed, current without a size", { { yuyv, {} } }, { yuyv, 0, 0 }, false, "", CameraTexts::invalidFrameSize, false, "" },
        { "no sizes listed, current beyond any camera", { { yuyv, {} } }, { yuyv, 100000, 720 }, false, "", CameraTexts::invalidFrameSize, false, "" },
    };

    ensureLogging();
    for (const auto& c : cases)
    {
        // New devices for each case, so modesAsked holds this case's requests alone.
        FakeV4l2Cameras cameras;
        FakeVideoDevices::Node node;
        node.path = "/dev/video0";
        node.formats = c.formats;
        node.current = c.current;
        node.refusesModes = c.refusesModes;
        cameras->add (node);

        // Set up before the feed opens, so that the lines on opening and refusal count as new.
        LogWatch log;
        CaptureProbe probe;
        probe.open (0);
        if (juce::String (c.error).isNotEmpty())
        {
            // These cases end in an error instead of a picture, so no frame is delivered to them.
            ASSERT_TRUE (probe.awaitError()) << c.name;
            EXPECT_EQ (probe.errors.joinIntoString ("|"), c.error) << c.name;
        }
        else
        {
            // one frame in the mode the camera was left in
            ASSERT_TRUE (cameras->await ([] (const FakeVideoDevices& d) { return d.waitingInPoll() == 1; })) << c.name;
            // Asked of the device rather than taken from the table: after a refusal it is still
            // the old mode, such as MJPG 640x480 where YUYV 1280x720 was wanted. The frame has to
            // match it in format and size to be converted.
            const auto mode = cameras->currentMode ("/dev/video0");
            cameras->deliver ("/dev/video0", cameraframes::barsFrame (mode.fourCC, mode.width, mode.height));
            ASSERT_TRUE (probe.awaitFrames (1)) << c.name;
            EXPECT_EQ (probe.capture->latestFrame().getBounds(), juce::Rectangle<int> (mode.width, mode.height)) << c.name;
            EXPECT_EQ (log.newLinesStartingWith ("Camera: opened ").joinIntoString ("|"),
                       "Camera: opened USB Camera " + juce::String (c.opened) + " (top-down)") << c.name;
            // Brings in errors still waiting as messages, so that the check for none means
            // something.
            CaptureProbe::deliverPosted();
            EXPECT_TRUE (probe.errors.isEmpty()) << c.name << ": " << probe.errors.joinIntoString ("|");
        }
        // Holds for failed feeds too: a refused mode was still asked for, exactly once.
        EXPECT_EQ (describe (cameras->modesAsked ("/dev/video0")), c.asked) << c.name;
        EXPECT_EQ (log.newLinesStartingWith (CameraTexts::refusedModeLine).size(), c.refusalLogged ? 1 : 0) << c.name;
        probe.capture->close();
    }
}
