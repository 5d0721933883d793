#pragma once
#include "capture/camera/CameraCapture.h"
#include "capture/camera/StopSignal.h"
#include "capture/camera/VideoDeviceCalls.h"

#include <atomic>
#include <mutex>

class CameraFrameConverter;
class CameraStream;

// A camera feed on Linux: the thread "Sonolume Camera" opens a video node, picks its mode,
// streams it through memory-mapped buffers and publishes each frame as an opaque ARGB image. It
// waits in poll on the device and on a stop signal, so stop wakes it at once. Opened, polled and
// closed on the message thread (closed also on the reaper thread); errors reach onError on the
// message thread, only for the feed that is current and while the capture exists.
class V4l2CameraCapture final : public CameraCapture,
                                private juce::Thread
{
public:
    explicit V4l2CameraCapture (std::shared_ptr<VideoDeviceCalls> calls);
    ~V4l2CameraCapture() override;

    //==============================================================================
    bool open (int deviceIndex, OnError onError) override;
    void stop() override;
    void close() override;
    bool isRunning() const override { return running; }
    juce::int64 frameCount() const override { return frames; }
    juce::Image latestFrame() const override;

    /** How many buffers the feed asks the driver for. */
    static constexpr int bufferCount = 4;

private:
    //==============================================================================
    void run() override;
    /** Streams until asked to stop (empty result) or until a failure, whose text it returns. */
    juce::String capture();
    juce::String streamFrames (CameraStream& stream, const CameraFrameConverter& converter, const juce::String& deviceName);
    void publish (juce::Image frame);
    void reportError (const juce::String& text);

    //==============================================================================
    const std::shared_ptr<VideoDeviceCalls> calls;
    StopSignal stopSignal;
    int deviceIndex = -1;
    OnError onError;

    mutable std::mutex frameLock;
    juce::Image latest;
    std::atomic<juce::int64> frames { 0 };
    std::atomic<bool> running { false };

    // The number of the current feed, shared with every posted error: open, stop and the
    // destructor move it on, so that an error of an earlier feed or a gone capture is dropped.
    const std::shared_ptr<std::atomic<juce::uint32>> currentFeed = std::make_shared<std::atomic<juce::uint32>> (0);
    juce::uint32 feed = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (V4l2CameraCapture)
};
