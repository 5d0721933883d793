#pragma once
#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// Captures what the computer plays on its own thread and hands it on block by block. Started and
// stopped on the message thread; the callbacks run on the capture thread. Destroying a capture
// stops and joins its thread before the callbacks go.
class DesktopAudioCapture
{
public:
    using OnAudio = std::function<void (const float* const* channels, int numChannels, int numFrames, double sampleRate)>;
    using OnFormat = std::function<void (double sampleRate, int numChannels)>;
    using OnError = std::function<void (const juce::String& message)>;

    virtual ~DesktopAudioCapture() = default;

    /** True once the capture thread runs; a running capture keeps its first callbacks. */
    virtual bool start (OnAudio onAudio, OnFormat onFormat, OnError onError) = 0;

    /** Joins the capture thread; never from inside a callback. */
    virtual void stop() = 0;

    virtual bool isRunning() const = 0;
};

/** The platform's desktop capture, or nothing where there is none. */
std::unique_ptr<DesktopAudioCapture> createDesktopAudioCapture();

/** Whether this build can capture desktop audio: a maker is set. */
bool isDesktopAudioCaptureAvailable();
