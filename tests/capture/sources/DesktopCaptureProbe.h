#pragma once
#include "capture/sources/DesktopAudioCapture.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

// Records what a desktop capture hands to its callbacks, from the capture thread, for a test to
// read on its own thread.
class DesktopCaptureProbe
{
public:
    DesktopAudioCapture::OnAudio audio()
    {
        return [this] (const float* const* channels, int numChannels, int numFrames, double sampleRate)
        {
            const std::scoped_lock lock (mutex);
            ++blocks;
            lastChannels = numChannels;
            lastRate = sampleRate;
            left.insert (left.end(), channels[0], channels[0] + numFrames);
            right.insert (right.end(), channels[1], channels[1] + numFrames);
        };
    }

    DesktopAudioCapture::OnFormat format()
    {
        return [this] (double sampleRate, int numChannels)
        {
            const std::scoped_lock lock (mutex);
            formats.emplace_back (sampleRate, numChannels);
        };
    }

    DesktopAudioCapture::OnError error()
    {
        return [this] (const juce::String& message)
        {
            const std::scoped_lock lock (mutex);
            errors.add (message);
        };
    }

    bool start (DesktopAudioCapture& capture) { return capture.start (audio(), format(), error()); }

    /** Reads the record under its lock. */
    template <typename Reader>
    auto read (Reader&& reader) const
    {
        const std::scoped_lock lock (mutex);
        return reader (*this);
    }

    int frames() const { return read ([] (const DesktopCaptureProbe& p) { return (int) p.left.size(); }); }
    int errorCount() const { return read ([] (const DesktopCaptureProbe& p) { return p.errors.size(); }); }

    int blocks = 0, lastChannels = 0;
    double lastRate = 0.0;
    std::vector<float> left, right;
    std::vector<std::pair<double, int>> formats;
    juce::StringArray errors;

private:
    mutable std::mutex mutex;
};

/** Polls the condition every 5 ms until it holds or the time is up; whether it held. */
template <typename Condition>
bool waitUntil (Condition&& condition, int milliseconds)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return true;
}

/** How long the work took, in milliseconds. */
template <typename Work>
double millisecondsTaken (Work&& work)
{
    const auto begin = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - begin).count();
}
