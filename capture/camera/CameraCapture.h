#pragma once
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

// One live feed from a video capture device, read on the back end's own thread. The owner opens,
// polls and closes it on the message thread; onError arrives on the message thread, and only
// while the capture that reported it still exists.
class CameraCapture
{
public:
    using OnError = std::function<void (const juce::String& message)>;

    virtual ~CameraCapture() = default;

    /** Closes any earlier feed, then starts reading device deviceIndex of listCameraNames (-1 or
        out of range: the nearest listed device). Returns at once; failures come later through
        onError, and each one ends the feed. */
    virtual bool open (int deviceIndex, OnError onError) = 0;

    /** Asks the feed to end without waiting for it. */
    virtual void stop() = 0;

    /** Stops the feed, waits for its thread to end and lets the latest frame go. */
    virtual void close() = 0;

    /** Frames can be read. */
    virtual bool isRunning() const = 0;

    /** Frames published since the capture was made, never reset: the owner sees new frames and
        stalls by comparing it with the last value it saw. */
    virtual juce::int64 frameCount() const = 0;

    /** A shared copy of the newest frame (opaque ARGB), or an empty image before the first. */
    virtual juce::Image latestFrame() const = 0;
};

/** A new capture from the platform's maker, or nothing when there is none. */
std::unique_ptr<CameraCapture> createCameraCapture();

/** The display names of the cameras, in the order that open's index follows; none without a lister. */
juce::StringArray listCameraNames();

/** Replaces what lists the cameras (the back end's or a test's); an empty lister lists none.
    Message thread. */
void setCameraNameLister (std::function<juce::StringArray()> lister);

/** Whether this build can capture from cameras: a maker is set. */
bool isCameraCaptureAvailable();

/** Stops the capture at once and closes and deletes it on the camera reaper thread, so that the
    caller does not wait for the device to shut down. Nothing happens for an empty pointer. */
void reapCameraCapture (std::unique_ptr<CameraCapture> capture);
