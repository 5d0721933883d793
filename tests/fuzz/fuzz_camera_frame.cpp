#include "capture/camera/CameraFrameConverter.h"

#include <cstdint>
#include <linux/videodev2.h>

// Hands arbitrary bytes to the camera frame converter as a frame from a device: the first byte
// picks the format, the next two the expected size (1 to 256 pixels each way) and the bytes per
// line beyond the least, the rest is the frame. MJPEG frames go through libjpeg. Nothing may
// crash or read out of bounds; a picture that comes out is opaque and of the expected size.

namespace
{
constexpr juce::uint32 formats[] { V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_NV12, V4L2_PIX_FMT_ABGR32, V4L2_PIX_FMT_MJPEG };
constexpr std::size_t headerBytes = 4;
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < headerBytes)
        return 0;

    const auto fourCC = formats[data[0] % std::size (formats)];
    const auto width = data[1] + 1, height = data[2] + 1;
    const auto bytesPerLine = CameraFrameLayout::leastBytesPerLine (fourCC, width) + data[3] % 16;
    const auto picture = CameraFrameConverter ({ fourCC, width, height, bytesPerLine }).convert (data + headerBytes, size - headerBytes);

    if (picture.isValid())
    {
        if (picture.getWidth() != width || picture.getHeight() != height || picture.getFormat() != juce::Image::ARGB)
            __builtin_trap();
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pixels.getPixelPointer (x, y)[juce::PixelARGB::indexA] != 0xff)
                    __builtin_trap();
    }
    return 0;
}
