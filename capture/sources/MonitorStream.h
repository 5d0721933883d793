#pragma once
#include <juce_core/juce_core.h>

#include "engine/devices/pulse/PulseClientLibrary.h"

// One recording stream from the monitor of the sound server's default output: what the desktop
// plays, mixed and resampled by the server to 48 kHz float stereo, sent in 5 ms fragments into a
// 200 ms buffer. The client library's main loop thread talks to the server; no call here waits
// for it, and wake is signalled whenever there is something new to look at (the connection's or
// the stream's state, or audio). Lives on the capture thread alone.
class MonitorStream
{
public:
    static constexpr int sampleRate = 48000;
    static constexpr int numChannels = 2;
    static constexpr int framesPerFragment = sampleRate / 200;
    static constexpr int bufferFrames = sampleRate / 5;

    MonitorStream (const PulseClientLibrary& functions, juce::WaitableEvent& wake) : library (functions), wakeEvent (wake) {}
    ~MonitorStream() { close(); }

    /** Closes what it holds, then starts connecting to the server; state() tells how that goes. */
    void open();

    void close();

    bool isOpen() const { return mainLoop != nullptr; }

    enum class State
    {
        closed,
        connecting,
        ready,
        failed      // the server's error code in errorCode(); the connection is of no further use
    };

    /** Where the connection and the stream stand; once the connection is up, asks for the stream. */
    State state();

    /** Copies what the server has sent, at most capacityFrames interleaved frames, and gives how
        many; 0 when nothing has come yet, -1 when the stream failed. Only once ready. */
    int read (float* interleaved, int capacityFrames);

    /** The server's error code of the failure. */
    int errorCode() const { return failure; }

    /** The server's text for an error code. */
    juce::String describe (int code) const;

private:
    void startRecording();
    void fail (int code);

    const PulseClientLibrary library;
    juce::WaitableEvent& wakeEvent;
    pa_threaded_mainloop* mainLoop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    int failure = 0;

    JUCE_DECLARE_NON_COPYABLE (MonitorStream)
};
