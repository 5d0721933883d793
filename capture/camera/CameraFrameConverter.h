#pragma once
#include <juce_graphics/juce_graphics.h>

// How the frames of an open feed are laid out: the pixel format (FourCC code), the size, and the
// bytes from one row to the next (of the luma plane for NV12; unused for MJPEG).
struct CameraFrameLayout
{
    juce::uint32 fourCC = 0;
    int width = 0, height = 0;
    int bytesPerLine = 0;

    /** The least bytes per line of the format at that width; 0 for compressed formats. */
    static int leastBytesPerLine (juce::uint32 fourCC, int width);

    /** The bytes a whole frame takes at least; 0 for compressed formats. */
    size_t leastFrameBytes() const;
};

// Turns each frame of a feed into a new opaque ARGB image: YUYV and NV12 as BT.601 limited range,
// 32-bit blue-green-red formats copied with alpha made opaque, MJPEG through libjpeg. Used on the
// capture thread.
class CameraFrameConverter
{
public:
    explicit CameraFrameConverter (const CameraFrameLayout& layout);

    /** The frame of size bytes as an image, or a null image when it is short or does not decode. */
    juce::Image convert (const juce::uint8* data, size_t size) const;

    const CameraFrameLayout layout;
};
