/*
 * Turns raw camera frames into opaque ARGB images. JPEG frames go straight to the decoder; for the
 * other formats the layout works out the least size a frame may have, and convert compares the
 * data with it before a row function reads a byte. The YUV rows share one fixed-point colour
 * conversion, with the chroma part worked out once for each pair of pixels. A frame that fails a
 * check gives a null image.
 */
#include "capture/camera/CameraFrameConverter.h"
#include "capture/camera/CameraJpegDecoder.h"

#include <algorithm>
#include <linux/videodev2.h>

namespace
{
using juce::uint32;
using juce::uint8;

constexpr uint32 opaque = 0xff000000u;

// BT.601 limited range in 8.8 fixed point: Y from 16 to 235, U and V from 16 to 240 about 128.
// Written as plain arithmetic on whole rows, so that the compiler can do several pixels at once.
struct Chroma
{
    int red, green, blue;
};

inline Chroma chromaOf (int u, int v)
{
    u -= 128;
    v -= 128;
    // The factors are scaled by 256, and the added 128 is half a unit, so that the later shift by
    // 8 rounds to nearest instead of down. With u and v both 128, each term is just that 128 and
    // the pixel is grey.
    return { 409 * v + 128, -100 * u - 208 * v + 128, 516 * u + 128 };
}

inline uint32 pixelOf (int y, Chroma chroma)
{
    // 298 / 256 stretches the 219 steps from 16 to 235 over 0 to 255. For neutral chroma, y = 235
    // gives 298 * 219 + 128 = 65390, which shifts down to 255; y = 255 would give 278, hence the
    // clamp.
    const auto luma = 298 * (y - 16);
    const auto red = (uint32) std::clamp ((luma + chroma.red) >> 8, 0, 255);
    const auto green = (uint32) std::clamp ((luma + chroma.green) >> 8, 0, 255);
    const auto blue = (uint32) std::clamp ((luma + chroma.blue) >> 8, 0, 255);
    return opaque | red << 16 | green << 8 | blue;
}

// Y0 U Y1 V: two pixels share a U and a V; an odd last pixel has its pair's bytes to itself.
void convertYuyvRow (const uint8* in, uint32* out, int width)
{
    // For width 5 there are two whole pairs; the last pixel then reads its luma at byte 8, U at 9
    // and V at 11, so the row must hold 12 bytes.
    const auto pairs = width / 2;
    for (int p = 0; p < pairs; ++p)
    {
        const auto chroma = chromaOf (in[4 * p + 1], in[4 * p + 3]);
        out[2 * p] = pixelOf (in[4 * p], chroma);
        out[2 * p + 1] = pixelOf (in[4 * p + 2], chroma);
    }
    if (width % 2 != 0)
        out[width - 1] = pixelOf (in[4 * pairs], chromaOf (in[4 * pairs + 1], in[4 * pairs + 3]));
}

// A full-size luma row; a half-size row of U V pairs shared with the next luma row.
void convertNv12Row (const uint8* luma, const uint8* chromaPairs, uint32* out, int width)
{
    const auto pairs = width / 2;
    for (int p = 0; p < pairs; ++p)
    {
        const auto chroma = chromaOf (chromaPairs[2 * p], chromaPairs[2 * p + 1]);
        out[2 * p] = pixelOf (luma[2 * p], chroma);
        out[2 * p + 1] = pixelOf (luma[2 * p + 1], chroma);
    }
    if (width % 2 != 0)
        out[width - 1] = pixelOf (luma[width - 1], chromaOf (chromaPairs[2 * pairs], chromaPairs[2 * pairs + 1]));
}

void convertBgrxRow (const uint8* in, uint32* out, int width)
{
    // Copied bytewise first, since a row of the feed need not be aligned for 32-bit access; the
    // alpha byte is then forced to 255 whatever the device put there.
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
    // Rounded up, as an odd last luma row still needs chroma: 5 rows take 3.
    return (height + 1) / 2;
}
} // namespace

//==============================================================================
int CameraFrameLayout::leastBytesPerLine (uint32 fourCC, int width)
{
    if (fourCC == V4L2_PIX_FMT_YUYV)
        return (width + 1) / 2 * 4;
    // NV12 counts one luma row here; a chroma row takes the same bytes, as each U V pair serves
    // two pixels. Width 5 needs 6.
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
    // A 4 x 4 NV12 frame with 8 bytes per line needs 32 for luma, 8 for the first chroma row and 4
    // for the last: 44, not 48.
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
    // Together these keep the row functions inside the data. A format the converter does not know
    // has a least size of 0 and is turned away here, so the last branch of the loop sees only the
    // 32-bit formats.
    if (layout.bytesPerLine < CameraFrameLayout::leastBytesPerLine (layout.fourCC, width) || size < layout.leastFrameBytes()
        || layout.leastFrameBytes() == 0)
        return {};

    // Left uncleared, because the loop writes each pixel.
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const auto stride = (size_t) layout.bytesPerLine;
    for (int y = 0; y < height; ++y)
    {
        auto* out = reinterpret_cast<uint32*> (pixels.getLinePointer (y));
        // Rows are found by the device's stride, which may exceed the pixels' own bytes. For NV12
        // the chroma plane starts after height luma rows, and y / 2 gives rows 0 and 1 the same
        // chroma row.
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
