/*
 * Runs one V4L2 capture through memory-mapped buffers shared with the driver. The calls go in
 * order: open, setMode, currentLayout for what the driver really set, then start. After that each
 * frame goes round a loop of waitForDevice, dequeue and requeue. Failures come back as negative
 * errno values, and the destructor undoes whatever had been reached, so a start that fails halfway
 * needs no cleanup of its own.
 */
#include "capture/camera/CameraStream.h"

#include <cerrno>
#include <linux/videodev2.h>

namespace
{
v4l2_buffer mappedBuffer (int index)
{
    v4l2_buffer buffer {};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = (juce::uint32) index;
    return buffer;
}
} // namespace

CameraStream::CameraStream (VideoDeviceCalls& callsToUse)
    : calls (callsToUse)
{
}

CameraStream::~CameraStream()
{
    // Streaming stops before the buffers are unmapped and the descriptor closed, so the driver is
    // not still filling memory that is being let go.
    if (streaming)
    {
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        calls.ioctl (fd, VIDIOC_STREAMOFF, &type);
    }
    for (const auto& buffer : buffers)
        calls.unmap (buffer.address, buffer.length);
    if (fd >= 0)
        calls.close (fd);
}

int CameraStream::open (const juce::String& path)
{
    // One open for each stream: a second would overwrite the descriptor and leave the first one
    // open.
    jassert (fd < 0);
    const auto opened = calls.open (path);
    if (opened < 0)
        return opened;
    fd = opened;
    return 0;
}

std::vector<CameraMode> CameraStream::listModes() const
{
    return listCameraModes (calls, fd);
}

int CameraStream::setMode (const CameraMode& mode)
{
    v4l2_format format {};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = (juce::uint32) mode.width;
    format.fmt.pix.height = (juce::uint32) mode.height;
    format.fmt.pix.pixelformat = mode.fourCC;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    // The driver may adjust the size or format it is asked for and still report success, so the
    // result must be read back with currentLayout.
    const auto result = calls.ioctl (fd, VIDIOC_S_FMT, &format);
    return result < 0 ? result : 0;
}

std::optional<CameraFrameLayout> CameraStream::currentLayout() const
{
    v4l2_format format {};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (calls.ioctl (fd, VIDIOC_G_FMT, &format) < 0)
        return std::nullopt;

    const auto& pixels = format.fmt.pix;
    // held to sizes that the arithmetic on them cannot overflow; the capture refuses such sizes anyway
    const auto limited = [] (juce::uint32 value) { return (int) juce::jmin (value, 1u << 24); };
    // At the limit of 16,777,216 pixels, a 32-bit row takes 67,108,864 bytes, which still fits an
    // int.
    const auto width = limited (pixels.width), height = limited (pixels.height);
    // some drivers leave the bytes per line of packed formats at 0
    const auto bytesPerLine = juce::jmax (limited (pixels.bytesperline), CameraFrameLayout::leastBytesPerLine (pixels.pixelformat, width));
    return CameraFrameLayout { pixels.pixelformat, width, height, bytesPerLine };
}

int CameraStream::start (int bufferCount)
{
    v4l2_requestbuffers request {};
    request.count = (juce::uint32) bufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (const auto result = calls.ioctl (fd, VIDIOC_REQBUFS, &request); result < 0)
        return result;
    if (request.count == 0)
        return -ENOMEM;

    // The driver writes the number it granted into request.count, which may be lower or higher
    // than asked; only buffers within both numbers are used.
    for (int index = 0; index < (int) juce::jmin (request.count, (juce::uint32) bufferCount); ++index)
    {
        auto buffer = mappedBuffer (index);
        // Fills in the length and offset that the mapping below needs.
        if (const auto result = calls.ioctl (fd, VIDIOC_QUERYBUF, &buffer); result < 0)
            return result;

        MappedBuffer mapped { nullptr, buffer.length };
        if (const auto result = calls.map (fd, mapped.length, (off_t) buffer.m.offset, mapped.address); result < 0)
            return result;
        // Recorded before it is queued, so that the destructor unmaps it even when queueing fails.
        buffers.push_back (mapped);

        if (const auto result = calls.ioctl (fd, VIDIOC_QBUF, &buffer); result < 0)
            return result;
    }

    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (const auto result = calls.ioctl (fd, VIDIOC_STREAMON, &type); result < 0)
        return result;
    // Set only once the driver has started, as the destructor stops the stream on this flag alone.
    streaming = true;
    return 0;
}

int CameraStream::waitForDevice (int stopDescriptor)
{
    for (;;)
    {
        pollfd waits[] { { fd, POLLIN, 0 }, { stopDescriptor, POLLIN, 0 } };
        // Waits without a time limit, so a device that sends nothing is left only through the stop
        // descriptor.
        const auto result = calls.poll (waits, 2, -1);
        if (result == -EINTR)
            continue;
        if (result < 0)
            return result;
        // Looked at first, so that a stop wins over a frame that is ready at the same moment.
        if (waits[1].revents != 0)
            return 0;
        if ((waits[0].revents & POLLIN) != 0)
            return 1;
        // an error alone, as a device that has gone reports it
        if (waits[0].revents != 0)
            return -EIO;
    }
}

int CameraStream::dequeue (Frame& frame)
{
    // The index 0 is a placeholder; the driver replaces it with that of the buffer it hands back.
    auto buffer = mappedBuffer (0);
    if (const auto result = calls.ioctl (fd, VIDIOC_DQBUF, &buffer); result < 0)
        return result;
    // The index comes from the driver and is checked before it selects a mapping.
    if (buffer.index >= buffers.size())
        return -EIO;

    const auto& mapped = buffers[buffer.index];
    frame.index = (int) buffer.index;
    // Points into the mapped buffer without a copy, so it may be read only until requeue gives the
    // buffer back to the driver.
    frame.data = static_cast<const juce::uint8*> (mapped.address);
    // Held to the mapping's length, whatever byte count the driver reports.
    frame.size = juce::jmin ((size_t) buffer.bytesused, mapped.length);
    // A damaged frame still holds a buffer and has to be requeued like a good one, or the driver
    // runs short of them.
    frame.damaged = (buffer.flags & V4L2_BUF_FLAG_ERROR) != 0;
    return 0;
}

int CameraStream::requeue (const Frame& frame)
{
    auto buffer = mappedBuffer (frame.index);
    const auto result = calls.ioctl (fd, VIDIOC_QBUF, &buffer);
    return result < 0 ? result : 0;
}

int CameraStream::explain (int error) const
{
    v4l2_capability capability {};
    // Asks the device a plain question after a failure: if it answers -ENODEV, that replaces a
    // vaguer error, such as the -EIO of waitForDevice. Otherwise the error is passed on unchanged.
    return calls.ioctl (fd, VIDIOC_QUERYCAP, &capability) == -ENODEV ? -ENODEV : error;
}
