#pragma once
#include <juce_graphics/juce_graphics.h>

#include <cstdio>
#include <jpeglib.h>
#include <linux/videodev2.h>
#include <vector>

// Camera frames made by the tests from a picture, in the layouts drivers deliver: YUYV and NV12
// in BT.601 limited range, 32-bit blue-green-red-alpha, and JPEG with the standard Huffman tables
// as webcams write it. Any thread.
namespace cameraframes
{
using Bytes = std::vector<juce::uint8>;

/** The eight colour bars, white to black, each a multiple of 16 pixels wide. */
inline juce::Colour barColour (int x, int width)
{
    static constexpr juce::uint32 bars[] { 0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                           0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF000000 };
    return juce::Colour (bars[x * 8 / width]);
}

inline juce::Image colourBars (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, barColour (x, width));
    return image;
}

struct Yuv
{
    int y, u, v;
};

inline Yuv toYuv (juce::Colour c)
{
    const double r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    return { juce::roundToInt (16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0),
             juce::roundToInt (128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0),
             juce::roundToInt (128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0) };
}

/** Each pair of pixels takes the chroma of its left one. */
inline Bytes toYuyv (const juce::Image& image, int rowPadding = 0)
{
    const auto stride = image.getWidth() * 2 + rowPadding;
    Bytes bytes ((size_t) (stride * image.getHeight()), 0x5a);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x + 1 < image.getWidth(); x += 2)
        {
            auto* out = bytes.data() + y * stride + x * 2;
            const auto left = toYuv (image.getPixelAt (x, y)), right = toYuv (image.getPixelAt (x + 1, y));
            out[0] = (juce::uint8) left.y;
            out[1] = (juce::uint8) left.u;
            out[2] = (juce::uint8) right.y;
            out[3] = (juce::uint8) left.v;
        }
    return bytes;
}

/** Each 2 x 2 block takes the chroma of its top left pixel. */
inline Bytes toNv12 (const juce::Image& image, int rowPadding = 0)
{
    const auto width = image.getWidth(), height = image.getHeight();
    const auto stride = width + rowPadding;
    Bytes bytes ((size_t) (stride * height * 3 / 2), 0x5a);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto yuv = toYuv (image.getPixelAt (x, y));
            bytes[(size_t) (y * stride + x)] = (juce::uint8) yuv.y;
            if (x % 2 == 0 && y % 2 == 0)
            {
                auto* pair = bytes.data() + stride * height + (y / 2) * stride + x;
                pair[0] = (juce::uint8) yuv.u;
                pair[1] = (juce::uint8) yuv.v;
            }
        }
    return bytes;
}

/** Blue, green, red, then the given alpha, in memory. */
inline Bytes toBgra (const juce::Image& image, juce::uint8 alpha, int rowPadding = 0)
{
    const auto stride = image.getWidth() * 4 + rowPadding;
    Bytes bytes ((size_t) (stride * image.getHeight()), 0x5a);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            auto* out = bytes.data() + y * stride + x * 4;
            out[0] = c.getBlue();
            out[1] = c.getGreen();
            out[2] = c.getRed();
            out[3] = alpha;
        }
    return bytes;
}

/** A baseline JPEG with libjpeg's standard Huffman tables, written out, as a webcam's encoder
    uses them. */
inline Bytes toJpeg (const juce::Image& image, int quality = 90)
{
    jpeg_compress_struct encoder {};
    jpeg_error_mgr errors {};
    encoder.err = jpeg_std_error (&errors);
    jpeg_create_compress (&encoder);

    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest (&encoder, &output, &size);
    encoder.image_width = (JDIMENSION) image.getWidth();
    encoder.image_height = (JDIMENSION) image.getHeight();
    encoder.input_components = 3;
    encoder.in_color_space = JCS_RGB;
    jpeg_set_defaults (&encoder);
    jpeg_set_quality (&encoder, quality, TRUE);
    jpeg_start_compress (&encoder, TRUE);

    std::vector<JSAMPLE> row ((size_t) image.getWidth() * 3);
    while (encoder.next_scanline < encoder.image_height)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, (int) encoder.next_scanline);
            row[(size_t) x * 3] = c.getRed();
            row[(size_t) x * 3 + 1] = c.getGreen();
            row[(size_t) x * 3 + 2] = c.getBlue();
        }
        auto* rowPointer = row.data();
        jpeg_write_scanlines (&encoder, &rowPointer, 1);
    }
    jpeg_finish_compress (&encoder);
    jpeg_destroy_compress (&encoder);

    Bytes bytes (output, output + size);
    std::free (output);
    return bytes;
}

/** Colour bars of that size in that format, as a driver with unpadded rows delivers them. */
inline Bytes barsFrame (juce::uint32 fourCC, int width, int height)
{
    const auto bars = colourBars (width, height);
    switch (fourCC)
    {
        case V4L2_PIX_FMT_YUYV: return toYuyv (bars);
        case V4L2_PIX_FMT_NV12: return toNv12 (bars);
        case V4L2_PIX_FMT_MJPEG: return toJpeg (bars);
        default: return toBgra (bars, 255);
    }
}

/** A JPEG through JUCE's writer, which optimises its Huffman tables. */
inline Bytes toJpegWithJuce (const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    juce::JPEGImageFormat().writeImageToStream (image, stream);
    const auto* data = static_cast<const juce::uint8*> (stream.getData());
    return Bytes (data, data + stream.getDataSize());
}

/** The JPEG without its Huffman table segments (marker 0xFFC4), as many webcams send frames. */
inline Bytes withoutHuffmanTables (const Bytes& jpeg)
{
    Bytes out (jpeg.begin(), jpeg.begin() + 2);
    size_t at = 2;
    // the marker segments up to the start of scan; the entropy-coded data follows it unchanged
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF)
    {
        const auto marker = jpeg[at + 1];
        const auto length = (size_t) ((jpeg[at + 2] << 8) | jpeg[at + 3]);
        if (marker == 0xDA)
            break;
        if (marker != 0xC4)
            out.insert (out.end(), jpeg.begin() + (long) at, jpeg.begin() + (long) (at + 2 + length));
        at += 2 + length;
    }
    out.insert (out.end(), jpeg.begin() + (long) at, jpeg.end());
    return out;
}

/** How many Huffman table segments the JPEG's header holds. */
inline int huffmanTableCount (const Bytes& jpeg)
{
    int count = 0;
    for (size_t at = 2; at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA; at += 2 + (size_t) ((jpeg[at + 2] << 8) | jpeg[at + 3]))
        count += jpeg[at + 1] == 0xC4 ? 1 : 0;
    return count;
}

/** The largest difference of one colour channel between the images over the area. */
inline int largestDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int largest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = std::max ({ largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()) });
        }
    return largest;
}
} // namespace cameraframes
