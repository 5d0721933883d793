/*
 * Turns pictures into the byte layouts of camera drivers, runs them through CameraFrameConverter
 * and compares the result with the picture they came from. Raw formats are checked with and
 * without row padding, JPEG with and without its Huffman tables, and damaged or mismatched frames
 * must give a null image. The fixtures make the input and the helpers here do the converting and
 * the alpha check, so a failure may lie in either.
 */
#include "capture/camera/CameraFrameConverter.h"
#include "capture/camera/CameraMode.h"
#include "tests/capture/camera/CameraFrameFixtures.h"

#include <gtest/gtest.h>
#include <linux/videodev2.h>

// Frames as drivers deliver them, turned into opaque ARGB pictures; what is short or broken gives
// no picture.
using namespace cameraframes;

namespace
{
constexpr int width = 256, height = 64;

// The size defaults to that of the test picture; JPEG callers pass 0 for bytesPerLine, since
// compressed data has no rows of fixed length.
juce::Image convert (juce::uint32 fourCC, const Bytes& bytes, int bytesPerLine, int w = width, int h = height)
{
    return CameraFrameConverter ({ fourCC, w, h, bytesPerLine }).convert (bytes.data(), bytes.size());
}

int countNotOpaque (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() != 255 ? 1 : 0;
    return count;
}
} // namespace

TEST (CameraFrameConverter, ColourBarsInYuyvAndNv12ComeOutWithinTwoOfTheirColours)
{
    // Each bar is 256 / 8 = 32 pixels wide, an even number, so no pair of pixels in YUYV and no 2
    // x 2 block in NV12 shares its chroma between two colours.
    const auto bars = colourBars (width, height);
    struct Case
    {
        const char* name;
        juce::uint32 fourCC;
        Bytes bytes;
        int bytesPerLine;
    };
    // The padded rows are 512 + 24 = 536 and 256 + 32 = 288 bytes long. A converter that took the
    // width for the stride would read padding as pixels and slant the bars.
    const Case cases[] {
        { "YUYV", V4L2_PIX_FMT_YUYV, toYuyv (bars), width * 2 },
        { "YUYV with padded rows", V4L2_PIX_FMT_YUYV, toYuyv (bars, 24), width * 2 + 24 },
        { "NV12", V4L2_PIX_FMT_NV12, toNv12 (bars), width },
        { "NV12 with padded rows", V4L2_PIX_FMT_NV12, toNv12 (bars, 32), width + 32 },
    };
    for (const auto& c : cases)
    {
        const auto image = convert (c.fourCC, c.bytes, c.bytesPerLine);
        ASSERT_TRUE (image.isValid()) << c.name;
        EXPECT_EQ (image.getFormat(), juce::Image::ARGB) << c.name;
        EXPECT_EQ (image.getBounds(), bars.getBounds()) << c.name;
        // Luma and chroma were rounded to whole numbers on the way in, so the colours cannot be
        // expected back exactly.
        EXPECT_LE (largestDifference (image, bars, bars.getBounds()), 2) << c.name;
        EXPECT_EQ (countNotOpaque (image), 0) << c.name;
    }

    // values beyond limited range clamp instead of wrapping: Y 0 and 255 with U 0 and V 255
    const Bytes extremes { 0, 0, 255, 255 };
    // The four bytes are Y, U, Y, V: two pixels in one row, sharing U 0 and V 255.
    const auto image = convert (V4L2_PIX_FMT_YUYV, extremes, 4, 2, 1);
    // Red is 1.164 * (0 - 16) + 1.596 * (255 - 128), about 184; green comes to about -72 and blue
    // to about -277, and both clamp to 0.
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (184, 0, 0));
    // With Y 255 the luma part is about 278: red passes 255 and clamps, green is about 225 and
    // blue about 20.
    EXPECT_EQ (image.getPixelAt (1, 0), juce::Colour (255, 225, 20));
}

TEST (CameraFrameConverter, ThirtyTwoBitPixelsAreCopiedWithAlphaMadeOpaque)
{
    const auto bars = colourBars (width, height);
    // All three formats hold blue, green, red and a fourth byte in that order, so one fixture
    // serves them. The fourth byte must not matter: 0 taken as alpha would make the picture
    // invisible.
    for (const auto fourCC : { V4L2_PIX_FMT_ABGR32, V4L2_PIX_FMT_XBGR32, V4L2_PIX_FMT_BGR32 })
        for (const juce::uint8 alpha : { 0, 128, 255 })
        {
            const auto image = convert (fourCC, toBgra (bars, alpha, 8), width * 4 + 8);
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (largestDifference (image, bars, bars.getBounds()), 0) << fourCCText (fourCC) << " alpha " << (int) alpha;
            EXPECT_EQ (countNotOpaque (image), 0) << fourCCText (fourCC) << " alpha " << (int) alpha;
        }
}

TEST (CameraFrameConverter, AJpegFrameDecodesTheSameWithoutItsHuffmanTables)
{
    const auto bars = colourBars (width, height);
    const auto jpeg = toJpeg (bars);
    const auto stripped = withoutHuffmanTables (jpeg);
    // Makes sure the fixture really had tables and really lost them; otherwise the comparison
    // below would prove nothing.
    ASSERT_GT (huffmanTableCount (jpeg), 0);
    ASSERT_EQ (huffmanTableCount (stripped), 0);
    ASSERT_LT (stripped.size(), jpeg.size());

    const auto whole = convert (V4L2_PIX_FMT_MJPEG, jpeg, 0);
    const auto withoutTables = convert (V4L2_PIX_FMT_MJPEG, stripped, 0);
    ASSERT_TRUE (whole.isValid());
    ASSERT_TRUE (withoutTables.isValid());
    // Huffman coding loses nothing, so decoding with the right tables put back must give exactly
    // the same pixels.
    EXPECT_EQ (largestDifference (whole, withoutTables, bars.getBounds()), 0);
    EXPECT_EQ (countNotOpaque (withoutTables), 0);
    // away from the bars' edges, where the compression smears
    EXPECT_LE (largestDifference (withoutTables, bars, { 8, 8, 16, 48 }), 6);

    // JUCE's writer optimises its tables: such a frame needs them, and reads with them
    const auto fromJuce = toJpegWithJuce (bars);
    // Putting the standard tables in place of the frame's own would garble this one.
    EXPECT_LE (largestDifference (convert (V4L2_PIX_FMT_JPEG, fromJuce, 0), bars, { 8, 8, 16, 48 }), 6);
}

TEST (CameraFrameConverter, ShortOrBrokenFramesGiveNoPicture)
{
    const auto bars = colourBars (width, height);
    const auto yuyv = toYuyv (bars);
    const auto nv12 = toNv12 (bars);
    const auto bgra = toBgra (bars, 255);
    const auto jpeg = toJpeg (bars);

    const auto cut = [] (const Bytes& bytes, size_t size) { return Bytes (bytes.begin(), bytes.begin() + (long) size); };
    // Flips bits in one byte of seven, from byte 20 on, so the start-of-image marker survives and
    // the decoder gets as far as the damage.
    auto scrambled = jpeg;
    for (size_t i = 20; i < scrambled.size(); i += 7)
        scrambled[i] ^= 0x5a;
    // a scan header that claims 200 components
    auto tooManyComponents = jpeg;
    for (size_t at = 2; at + 4 < tooManyComponents.size(); ++at)
        if (tooManyComponents[at] == 0xFF && tooManyComponents[at + 1] == 0xDA)
        {
            // After the two marker bytes come two of length, then the number of components.
            tooManyComponents[at + 4] = 200;
            break;
        }

    struct Case
    {
        const char* name;
        juce::uint32 fourCC;
        Bytes bytes;
        int bytesPerLine, w, h;
    };
    // The sizes are one step past what is valid: YUYV needs 512 * 64 = 32768 bytes and gets 32767,
    // and NV12 needs 256 * 96 = 24576 and loses its last 256. The JPEG of another size is sound in
    // itself but is 256 wide where 512 was announced.
    const Case cases[] {
        { "YUYV a byte short", V4L2_PIX_FMT_YUYV, cut (yuyv, yuyv.size() - 1), width * 2, width, height },
        { "YUYV empty", V4L2_PIX_FMT_YUYV, {}, width * 2, width, height },
        { "YUYV rows narrower than the width", V4L2_PIX_FMT_YUYV, yuyv, width, width, height },
        { "NV12 without its last chroma row", V4L2_PIX_FMT_NV12, cut (nv12, nv12.size() - width), width, width, height },
        { "BGRA a byte short", V4L2_PIX_FMT_ABGR32, cut (bgra, bgra.size() - 1), width * 4, width, height },
        { "no size", V4L2_PIX_FMT_YUYV, yuyv, width * 2, 0, height },
        { "an unknown format", V4L2_PIX_FMT_H264, yuyv, width * 2, width, height },
        { "JPEG cut in half", V4L2_PIX_FMT_MJPEG, cut (jpeg, jpeg.size() / 2), 0, width, height },
        { "JPEG scrambled", V4L2_PIX_FMT_MJPEG, scrambled, 0, width, height },
        { "JPEG scan of 200 components", V4L2_PIX_FMT_MJPEG, tooManyComponents, 0, width, height },
        { "JPEG of another size", V4L2_PIX_FMT_MJPEG, jpeg, 0, width * 2, height },
        { "not a JPEG", V4L2_PIX_FMT_MJPEG, yuyv, 0, width, height },
        { "JPEG empty", V4L2_PIX_FMT_MJPEG, {}, 0, width, height },
    };
    for (const auto& c : cases)
        EXPECT_TRUE (convert (c.fourCC, c.bytes, c.bytesPerLine, c.w, c.h).isNull()) << c.name;
}
