#include "capture/camera/CameraJpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

// libjpeg's own error handling, not JUCE's reader: an error must leave the decoder at once, as
// libjpeg expects, or a corrupt frame from the device can make it write past its tables.
namespace
{
struct FrameErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf leave;
    bool cutShort;
};

FrameErrors& errorsOf (j_common_ptr decoder)
{
    return *reinterpret_cast<FrameErrors*> (decoder->err);
}

[[noreturn]] void leaveDecoding (j_common_ptr decoder)
{
    std::longjmp (errorsOf (decoder).leave, 1);
}

void noteWarning (j_common_ptr decoder, int level)
{
    // the memory source ends a frame that is cut short with a made-up end marker and this warning
    if (level < 0 && decoder->err->msg_code == JWRN_JPEG_EOF)
        errorsOf (decoder).cutShort = true;
}

void keepQuiet (j_common_ptr) {}

// Only plain data lives in this frame, which the error jump leaves.
bool decodeInto (jpeg_decompress_struct& decoder, const juce::uint8* data, size_t size, const juce::Image::BitmapData& pixels)
{
    if (setjmp (errorsOf ((j_common_ptr) &decoder).leave) != 0)
        return false;

    jpeg_mem_src (&decoder, data, (unsigned long) size);
    if (jpeg_read_header (&decoder, TRUE) != JPEG_HEADER_OK
        || decoder.image_width != (JDIMENSION) pixels.width || decoder.image_height != (JDIMENSION) pixels.height)
        return false;

    // straight into the image's rows: JUCE's ARGB pixels hold blue, green, red and alpha in memory
    decoder.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress (&decoder);
    while (decoder.output_scanline < decoder.output_height)
    {
        JSAMPROW row = pixels.getLinePointer ((int) decoder.output_scanline);
        jpeg_read_scanlines (&decoder, &row, 1);
    }
    jpeg_finish_decompress (&decoder);
    return ! errorsOf ((j_common_ptr) &decoder).cutShort;
}
} // namespace

juce::Image decodeCameraJpeg (const juce::uint8* data, size_t size, int expectedWidth, int expectedHeight)
{
    static_assert (juce::PixelARGB::indexB == 0 && juce::PixelARGB::indexA == 3, "ARGB pixels hold blue first and alpha last");
    if (size == 0 || expectedWidth <= 0 || expectedHeight <= 0)
        return {};

    FrameErrors errors {};
    jpeg_std_error (&errors.manager);
    errors.manager.error_exit = leaveDecoding;
    errors.manager.emit_message = noteWarning;
    errors.manager.output_message = keepQuiet;

    jpeg_decompress_struct decoder {};
    decoder.err = &errors.manager;
    jpeg_create_decompress (&decoder);

    juce::Image image (juce::Image::ARGB, expectedWidth, expectedHeight, false, juce::SoftwareImageType());
    bool decoded;
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        decoded = decodeInto (decoder, data, size, pixels);
    }
    jpeg_destroy_decompress (&decoder);
    return decoded ? image : juce::Image();
}
