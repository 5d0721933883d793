#pragma once
#include <juce_core/juce_core.h>

#include "capture/sources/PulseSimpleLibrary.h"

// One recording stream from the monitor of the sound server's default output: what the desktop
// plays, mixed and resampled by the server to 48 kHz float stereo, read in blocking 5 ms blocks
// from a 200 ms buffer. Lives on the capture thread alone.
class MonitorStream
{
public:
    static constexpr int sampleRate = 48000;
    static constexpr int numChannels = 2;
    static constexpr int framesPerRead = sampleRate / 200;
    static constexpr int bufferFrames = sampleRate / 5;

    explicit MonitorStream (const PulseSimpleLibrary& functions) : library (functions) {}
    ~MonitorStream() { close(); }

    /** Closes the stream it holds, then opens a new one; false with the reason when that fails. */
    bool open (juce::String& error);

    void close();

    bool isOpen() const { return stream != nullptr; }

    /** Waits for the next framesPerRead interleaved frames; false with the server's error code
        when the stream failed (the connection is then of no further use). */
    bool read (float* interleaved, int& errorCode);

    /** The server's text for an error code. */
    juce::String describe (int errorCode) const;

private:
    const PulseSimpleLibrary library;
    pa_simple* stream = nullptr;

    JUCE_DECLARE_NON_COPYABLE (MonitorStream)
};
