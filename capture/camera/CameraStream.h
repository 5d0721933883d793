#pragma once
#include "capture/camera/CameraFrameConverter.h"
#include "capture/camera/CameraMode.h"
#include "capture/camera/VideoDeviceCalls.h"

#include <optional>
#include <vector>

// One video node opened for capture: the mode set on it, memory-mapped buffers streaming, each
// filled buffer lent out and queued again. What it opened and mapped is let go when it goes.
// Failures come back as minus the system's error number. Capture thread only.
class CameraStream
{
public:
    explicit CameraStream (VideoDeviceCalls& calls);
    ~CameraStream();

    /** 0 or -errno. */
    int open (const juce::String& path);

    /** The modes of the device in formats the back end converts, in the device's order. */
    std::vector<CameraMode> listModes() const;

    /** Asks the device for the mode: 0 or -errno. The device may deliver another: see currentLayout. */
    int setMode (const CameraMode& mode);

    /** The format the device delivers now; nothing when it does not say. */
    std::optional<CameraFrameLayout> currentLayout() const;

    /** Maps the buffers (as many of bufferCount as the driver gives), queues them and starts
        streaming: 0 or -errno. */
    int start (int bufferCount);

    /** Waits for the device or the stop descriptor: 1 when a buffer may be ready, 0 when asked to
        stop, or -errno (-EIO when the device signals an error). */
    int waitForDevice (int stopDescriptor);

    struct Frame
    {
        int index = -1;
        const juce::uint8* data = nullptr;
        size_t size = 0;
        /** The driver marked the buffer as damaged. */
        bool damaged = false;
    };

    /** Takes the oldest filled buffer: 0, -EAGAIN when none is ready, or -errno. */
    int dequeue (Frame& frame);

    /** Gives the buffer back to the driver: 0 or -errno. */
    int requeue (const Frame& frame);

    /** -ENODEV when the device has gone, whatever the error a call gave; else the error. */
    int explain (int error) const;

private:
    struct MappedBuffer
    {
        void* address = nullptr;
        size_t length = 0;
    };

    VideoDeviceCalls& calls;
    int fd = -1;
    bool streaming = false;
    std::vector<MappedBuffer> buffers;

    CameraStream (const CameraStream&) = delete;
    CameraStream& operator= (const CameraStream&) = delete;
};
