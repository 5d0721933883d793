#pragma once
#include "capture/video/ffmpeg/CancelSignal.h"

#include <juce_core/juce_core.h>

// One FIFO from the program to ffmpeg: raw pictures or audio. Made and removed on the message
// thread; written by one thread at a time (the capture thread under the recorder's frame lock,
// or the audio writer thread).
class EncoderPipe
{
public:
    explicit EncoderPipe (const juce::String& path);
    ~EncoderPipe();

    const juce::String& getPath() const { return path; }

    /** Makes the FIFO, readable and writable by this user only; false with errno set. */
    bool create();

    /** Opens the write end once ffmpeg holds the read end; false while it does not yet. */
    bool tryOpen();

    bool isOpen() const { return fd >= 0; }

    /** Asks for a buffer of that many bytes, as far as the system's pipe-max-size allows. */
    void growBuffer (int bytes);

    enum class WriteResult
    {
        written,
        cancelled,
        stalled,    // ffmpeg took no byte for the stall time
        failed      // ffmpeg closed its end, or the pipe is not open
    };

    /** Writes all the bytes, in pieces of at most 1 MiB, waiting for room while ffmpeg reads. */
    WriteResult write (const void* data, size_t bytes, const CancelSignal& cancel, int stallMs);

    /** Closes the write end, or, when it was never opened, gives a reader that waits for it
        the end of its input; then removes the FIFO. Message thread, once no write runs. */
    void closeAndRemove();

private:
    juce::String path;
    int fd = -1;
    bool made = false;

    EncoderPipe (const EncoderPipe&) = delete;
    EncoderPipe& operator= (const EncoderPipe&) = delete;
};
