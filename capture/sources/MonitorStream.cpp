#include "capture/sources/MonitorStream.h"

#include <cstring>

namespace
{
constexpr auto bytesPerFrame = (uint32_t) (MonitorStream::numChannels * sizeof (float));
constexpr auto leaveToServer = (uint32_t) -1;

// Called on the library's main loop thread, which holds its lock meanwhile: they only wake the
// capture thread.
void wakeOnContext (pa_context*, void* wake) { static_cast<juce::WaitableEvent*> (wake)->signal(); }
void wakeOnStream (pa_stream*, void* wake) { static_cast<juce::WaitableEvent*> (wake)->signal(); }
void wakeOnAudio (pa_stream*, size_t, void* wake) { static_cast<juce::WaitableEvent*> (wake)->signal(); }

// Holds the main loop's lock, which its thread lets go whenever it waits for the server.
class MainLoopLock
{
public:
    MainLoopLock (const PulseClientLibrary& functions, pa_threaded_mainloop* loop) : library (functions), mainLoop (loop) { library.lock (mainLoop); }
    ~MainLoopLock() { library.unlock (mainLoop); }

private:
    const PulseClientLibrary& library;
    pa_threaded_mainloop* mainLoop;

    JUCE_DECLARE_NON_COPYABLE (MainLoopLock)
};
} // namespace

void MonitorStream::open()
{
    close();
    failure = 0;

    mainLoop = library.newMainLoop();
    if (mainLoop == nullptr)
        return fail (PA_ERR_INTERNAL);

    context = library.newContext (library.mainLoopApi (mainLoop), "Sonolume");
    if (context == nullptr)
        return fail (PA_ERR_INTERNAL);
    library.setContextStateCallback (context, wakeOnContext, &wakeEvent);

    // Desktop audio is what a running server plays: starting one would only capture silence.
    if (library.connect (context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return fail (library.contextError (context));
    if (library.startMainLoop (mainLoop) < 0)
        return fail (PA_ERR_INTERNAL);
}

void MonitorStream::close()
{
    if (mainLoop == nullptr)
        return;

    {
        // Nothing here waits for the server: the requests are queued, and the connection closed.
        const MainLoopLock hold (library, mainLoop);
        if (stream != nullptr)
        {
            library.setReadCallback (stream, nullptr, nullptr);
            library.setStreamStateCallback (stream, nullptr, nullptr);
            library.disconnectStream (stream);
            library.releaseStream (std::exchange (stream, nullptr));
        }
        if (context != nullptr)
        {
            library.setContextStateCallback (context, nullptr, nullptr);
            library.disconnect (context);
            library.releaseContext (std::exchange (context, nullptr));
        }
    }

    // The main loop's thread waits only on its descriptors, and is woken to end.
    library.stopMainLoop (mainLoop);
    library.freeMainLoop (std::exchange (mainLoop, nullptr));
}

void MonitorStream::fail (int code)
{
    failure = code != 0 ? code : PA_ERR_UNKNOWN;
}

MonitorStream::State MonitorStream::state()
{
    if (failure != 0)
        return State::failed;
    if (mainLoop == nullptr)
        return State::closed;

    const MainLoopLock hold (library, mainLoop);
    const auto connection = library.contextState (context);
    if (! PA_CONTEXT_IS_GOOD (connection))
    {
        fail (library.contextError (context));
        return State::failed;
    }
    if (connection != PA_CONTEXT_READY)
        return State::connecting;

    if (stream == nullptr)
    {
        startRecording();
        if (failure != 0)
            return State::failed;
    }

    const auto recording = library.streamState (stream);
    if (! PA_STREAM_IS_GOOD (recording))
    {
        fail (library.contextError (context));
        return State::failed;
    }
    return recording == PA_STREAM_READY ? State::ready : State::connecting;
}

void MonitorStream::startRecording()
{
    const pa_sample_spec format { PA_SAMPLE_FLOAT32NE, (uint32_t) sampleRate, (uint8_t) numChannels };

    // A record stream uses only the buffer's length and the size of the fragments the server sends.
    pa_buffer_attr buffer;
    buffer.maxlength = bufferFrames * bytesPerFrame;
    buffer.tlength = leaveToServer;
    buffer.prebuf = leaveToServer;
    buffer.minreq = leaveToServer;
    buffer.fragsize = framesPerFragment * bytesPerFrame;

    stream = library.newStream (context, "Desktop audio", &format, nullptr);
    if (stream == nullptr)
        return fail (library.contextError (context));

    library.setStreamStateCallback (stream, wakeOnStream, &wakeEvent);
    library.setReadCallback (stream, wakeOnAudio, &wakeEvent);
    if (library.connectRecord (stream, "@DEFAULT_MONITOR@", &buffer, PA_STREAM_ADJUST_LATENCY) < 0)
        fail (library.contextError (context));
}

int MonitorStream::read (float* interleaved, int capacityFrames)
{
    jassert (isOpen() && stream != nullptr);
    const MainLoopLock hold (library, mainLoop);
    if (! PA_CONTEXT_IS_GOOD (library.contextState (context)) || ! PA_STREAM_IS_GOOD (library.streamState (stream)))
    {
        fail (library.contextError (context));
        return -1;
    }

    int frames = 0;
    while (frames < capacityFrames)
    {
        const void* data = nullptr;
        size_t bytes = 0;
        if (library.peek (stream, &data, &bytes) < 0)
        {
            fail (library.contextError (context));
            return -1;
        }
        if (bytes == 0)
            break;

        // A fragment is taken whole: what does not fit waits until these frames are handed on.
        const auto fragment = (int) (bytes / bytesPerFrame);
        if (frames > 0 && frames + fragment > capacityFrames)
            break;

        const auto taken = juce::jmin (fragment, capacityFrames - frames);
        auto* into = interleaved + (size_t) frames * numChannels;
        // A hole in the server's record of the monitor is silence.
        if (data != nullptr)
            std::memcpy (into, data, (size_t) taken * bytesPerFrame);
        else
            std::fill (into, into + (size_t) taken * numChannels, 0.0f);
        library.drop (stream);
        frames += taken;
    }
    return frames;
}

juce::String MonitorStream::describe (int code) const
{
    const auto* text = library.errorText (code);
    return text != nullptr ? juce::String::fromUTF8 (text) : "error " + juce::String (code);
}
