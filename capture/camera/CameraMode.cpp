/*
 * Lists what a camera offers and picks the mode to capture in. Listing walks the device's formats
 * and, for those with a score, their sizes, until the driver answers with an error. Choosing
 * reduces each mode to one number in which the 1280 x 720 limit weighs most, then the area, then
 * the format.
 */
#include "capture/camera/CameraMode.h"

#include <linux/videodev2.h>

namespace
{
struct FormatScore
{
    juce::uint32 fourCC;
    int score;
};

// What the capture converts itself (CameraFrameConverter); 32-bit formats with blue, green, red
// and alpha or padding bytes in that order in memory.
constexpr FormatScore formatScores[] {
    { V4L2_PIX_FMT_NV12, 40 },
    { V4L2_PIX_FMT_YUYV, 30 },
    { V4L2_PIX_FMT_ABGR32, 20 },
    { V4L2_PIX_FMT_XBGR32, 20 },
    { V4L2_PIX_FMT_BGR32, 20 },
    { V4L2_PIX_FMT_MJPEG, 0 },
    { V4L2_PIX_FMT_JPEG, 0 },
};

constexpr int preferredWidth = 1280, preferredHeight = 720;

// A driver answers each index until it runs out; these bound one that never does.
constexpr juce::uint32 mostFormats = 64, mostSizes = 256;

bool liesInside (juce::uint32 value, juce::uint32 low, juce::uint32 high, juce::uint32 step)
{
    // The lower bound is tested first, because the unsigned subtraction would wrap below it. A
    // step of 0 counts as 1, which avoids dividing by zero. 1280 in a range from 160 in steps of
    // 16 fits, as 1120 is 70 steps.
    return value >= low && value <= high && (value - low) % juce::jmax (1u, step) == 0;
}

void addSizes (VideoDeviceCalls& calls, int fd, juce::uint32 fourCC, std::vector<CameraMode>& modes)
{
    for (juce::uint32 index = 0; index < mostSizes; ++index)
    {
        v4l2_frmsizeenum size {};
        size.index = index;
        size.pixel_format = fourCC;
        if (calls.ioctl (fd, VIDIOC_ENUM_FRAMESIZES, &size) < 0)
            return;

        if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE)
        {
            modes.push_back ({ fourCC, (int) size.discrete.width, (int) size.discrete.height });
            continue;
        }

        // a stepwise or continuous range is the one answer
        const auto& range = size.stepwise;
        // When the largest size is itself 1280 x 720 it is listed twice, which does not alter the
        // choice.
        modes.push_back ({ fourCC, (int) range.max_width, (int) range.max_height });
        if (liesInside (preferredWidth, range.min_width, range.max_width, range.step_width)
            && liesInside (preferredHeight, range.min_height, range.max_height, range.step_height))
            modes.push_back ({ fourCC, preferredWidth, preferredHeight });
        return;
    }
}
} // namespace

std::optional<int> cameraFormatScore (juce::uint32 fourCC)
{
    for (const auto& format : formatScores)
        if (format.fourCC == fourCC)
            return format.score;
    return std::nullopt;
}

juce::int64 cameraModeScore (const CameraMode& mode)
{
    const auto format = (juce::int64) cameraFormatScore (mode.fourCC).value_or (0);
    // Widened before multiplying, so that a large size cannot overflow int.
    const auto area = (juce::int64) mode.width * mode.height;
    // 1280 x 720 NV12 scores 4,000,000,000 + 92,160,000 + 40; 1920 x 1080 MJPEG scores
    // 1,000,000,000 - 20,736. Inside the limit one more pixel adds 100, more than the highest
    // format score of 40, so the format only settles equal areas.
    if (mode.width <= preferredWidth && mode.height <= preferredHeight)
        return 4'000'000'000LL + 100 * area + format;
    return 1'000'000'000LL - area / 100 + format;
}

std::optional<CameraMode> chooseCameraMode (const std::vector<CameraMode>& modes)
{
    std::optional<CameraMode> best;
    // Modes without an area must be skipped: they would score at least 4,000,000,000 and beat each
    // one beyond the limit. The strict comparison keeps the earlier of two equals.
    for (const auto& mode : modes)
        if (mode.width > 0 && mode.height > 0 && (! best || cameraModeScore (mode) > cameraModeScore (*best)))
            best = mode;
    return best;
}

std::vector<CameraMode> listCameraModes (VideoDeviceCalls& calls, int fd)
{
    std::vector<CameraMode> modes;
    for (juce::uint32 index = 0; index < mostFormats; ++index)
    {
        v4l2_fmtdesc format {};
        format.index = index;
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // An error marks the end of the list; one at index 0 leaves no modes.
        if (calls.ioctl (fd, VIDIOC_ENUM_FMT, &format) < 0)
            break;
        if (cameraFormatScore (format.pixelformat))
            addSizes (calls, fd, format.pixelformat, modes);
    }
    return modes;
}

juce::String fourCCText (juce::uint32 fourCC)
{
    juce::String text;
    for (int shift = 0; shift < 32; shift += 8)
    {
        // The first character sits in the lowest byte. Bytes outside printable ASCII show as '?',
        // which keeps the text fit for messages.
        const auto character = (juce::juce_wchar) ((fourCC >> shift) & 0xff);
        text << (character >= ' ' && character < 0x7f ? character : (juce::juce_wchar) '?');
    }
    return text;
}
