#include "capture/sources/MonitorStream.h"

namespace
{
constexpr auto bytesPerFrame = (uint32_t) (MonitorStream::numChannels * sizeof (float));
constexpr auto leaveToServer = (uint32_t) -1;
} // namespace

bool MonitorStream::open (juce::String& error)
{
    close();

    const pa_sample_spec format { PA_SAMPLE_FLOAT32NE, (uint32_t) sampleRate, (uint8_t) numChannels };

    // A record stream uses only the buffer's length and the size of the blocks the server sends.
    pa_buffer_attr buffer;
    buffer.maxlength = bufferFrames * bytesPerFrame;
    buffer.tlength = leaveToServer;
    buffer.prebuf = leaveToServer;
    buffer.minreq = leaveToServer;
    buffer.fragsize = framesPerRead * bytesPerFrame;

    int code = 0;
    stream = library.newStream (nullptr, "Sonolume", PA_STREAM_RECORD, "@DEFAULT_MONITOR@", "Desktop audio",
                                &format, nullptr, &buffer, &code);
    if (stream != nullptr)
        return true;

    error = "could not open the desktop monitor (" + describe (code) + ").";
    return false;
}

void MonitorStream::close()
{
    if (stream != nullptr)
        library.freeStream (std::exchange (stream, nullptr));
}

bool MonitorStream::read (float* interleaved, int& errorCode)
{
    jassert (isOpen());
    return library.read (stream, interleaved, framesPerRead * bytesPerFrame, &errorCode) == 0;
}

juce::String MonitorStream::describe (int errorCode) const
{
    const auto* text = library.errorText (errorCode);
    return text != nullptr ? juce::String::fromUTF8 (text) : "error " + juce::String (errorCode);
}
