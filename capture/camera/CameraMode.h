#pragma once
#include "capture/camera/VideoDeviceCalls.h"

#include <optional>
#include <vector>

// One way a camera can deliver frames: a pixel format (as its FourCC code) and a frame size.
struct CameraMode
{
    juce::uint32 fourCC = 0;
    int width = 0, height = 0;

    bool operator== (const CameraMode&) const = default;
};

/** How much a pixel format is preferred between modes of one size (NV12 first, MJPEG last), or
    nothing for a format this back end does not convert. */
std::optional<int> cameraFormatScore (juce::uint32 fourCC);

/** A mode's worth: any mode within 1280 x 720 beats every larger one; within, the larger wins,
    beyond, the smaller; the format decides between equal sizes. */
juce::int64 cameraModeScore (const CameraMode& mode);

/** The best of the modes, the earlier one on equal scores; nothing when none has a size. */
std::optional<CameraMode> chooseCameraMode (const std::vector<CameraMode>& modes);

/** The modes of the open device in the formats this back end converts, in the device's order: each
    listed size, and for a range of sizes its largest and 1280 x 720 when that lies inside. Any
    thread. */
std::vector<CameraMode> listCameraModes (VideoDeviceCalls& calls, int fd);

/** The code as its four characters, e.g. "YUYV". */
juce::String fourCCText (juce::uint32 fourCC);
