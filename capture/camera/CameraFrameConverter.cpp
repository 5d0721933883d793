#include "capture/camera/CameraFrameConverter.h"
#include "capture/camera/CameraJpegDecoder.h"

#include <linux/videodev2.h>

namespace
{
using juce::uint32;
using juce::uint8;

constexpr uint32 opaque = 0xff000000u;

uint8 clampToByte (int value)
{
    return (uint8) juce::jlimit (0, 255, value);
}

// BT.601 limited range in 8.8 fixed point: Y from 16 to 235, U and V from 16 to 240 about 128.
struct Chroma
{
    int red, green, blue;

    Chroma (int u, int v)
        : red (409 * (v - 128) + 128), green (-100 * (u - 128) - 208 * (v - 128) + 128), blue (516 * (u - 128) + 128)
    {
    }

    uint32 withLuma (int y) const
    {
        const auto luma = 298 * (y - 16);
        return opaque | ((uint32) clampToByte ((luma + red) >> 8) << 16) | ((uint32) clampToByte ((luma + green) >> 8) << 8)
               | (uint32) clampToByte ((luma + blue) >> 8);
    }
};

// Y0 U Y1 V: two pixels share a U and a V.
void convertYuyvRow (const uint8* in, uint32* out, int width)
{
    for (int x = 0; x < width; x += 2, in += 4)
    {
        const Chroma chroma (in[1], in[3]);
        out[x] = chroma.withLuma (in[0]);
        if (x + 1 < width)
            out[x + 1] = chroma.withLuma (in[2]);
    }
}

// A full-size luma row; a half-size row of U V pairs shared with the next luma row.
void convertNv12Row (const uint8* luma, const uint8* chromaPairs, uint32* out, int width)
{
    for (int x = 0; x < width; x += 2, chromaPairs += 2)
    {
        const Chroma chroma (chromaPairs[0], chromaPairs[1]);
        out[x] = chroma.withLuma (luma[x]);
        if (x + 1 < width)
            out[x + 1] = chroma.withLuma (luma[x + 1]);
    }
}

void convertBgrxRow (const uint8* in, uint32* out, int width)
{
    std::memcpy (out, in, (size_t) width * 4);
    for (int x = 0; x < width; ++x)
        out[x] |= opaque;
}

bool isBgrx (uint32 fourCC)
{
    return fourCC == V4L2_PIX_FMT_ABGR32 || fourCC == V4L2_PIX_FMT_XBGR32 || fourCC == V4L2_PIX_FMT_BGR32;
}

bool isJpeg (uint32 fourCC)
{
    return fourCC == V4L2_PIX_FMT_MJPEG || fourCC == V4L2_PIX_FMT_JPEG;
}

int chromaRows (int height)
{
    return (height + 1) / 2;
}
} // namespace

//==============================================================================
int CameraFrameLayout::leastBytesPerLine (uint32 fourCC, int width)
{
    if (fourCC == V4L2_PIX_FMT_YUYV)
        return (width + 1) / 2 * 4;
    if (fourCC == V4L2_PIX_FMT_NV12)
        return (width + 1) / 2 * 2;
    return isBgrx (fourCC) ? width * 4 : 0;
}

size_t CameraFrameLayout::leastFrameBytes() const
{
    const auto rowBytes = (size_t) leastBytesPerLine (fourCC, width);
    if (rowBytes == 0 || height <= 0)
        return 0;

    // the last row needs only its own pixels
    const auto stride = (size_t) bytesPerLine;
    if (fourCC == V4L2_PIX_FMT_NV12)
        return stride * (size_t) height + stride * (size_t) (chromaRows (height) - 1) + rowBytes;
    return stride * (size_t) (height - 1) + rowBytes;
}

//==============================================================================
CameraFrameConverter::CameraFrameConverter (const CameraFrameLayout& layoutToUse)
    : layout (layoutToUse)
{
}

juce::Image CameraFrameConverter::convert (const uint8* data, size_t size) const
{
    const auto width = layout.width, height = layout.height;
    if (data == nullptr || width <= 0 || height <= 0)
        return {};
    if (isJpeg (layout.fourCC))
        return decodeCameraJpeg (data, size, width, height);
    if (layout.bytesPerLine < CameraFrameLayout::leastBytesPerLine (layout.fourCC, width) || size < layout.leastFrameBytes()
        || layout.leastFrameBytes() == 0)
        return {};

    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const auto stride = (size_t) layout.bytesPerLine;
    for (int y = 0; y < height; ++y)
    {
        auto* out = reinterpret_cast<uint32*> (pixels.getLinePointer (y));
        const auto* row = data + stride * (size_t) y;
        if (layout.fourCC == V4L2_PIX_FMT_YUYV)
            convertYuyvRow (row, out, width);
        else if (layout.fourCC == V4L2_PIX_FMT_NV12)
            convertNv12Row (row, data + stride * (size_t) (height + y / 2), out, width);
        else
            convertBgrxRow (row, out, width);
    }
    return image;
}
