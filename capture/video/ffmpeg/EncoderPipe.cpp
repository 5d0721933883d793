#include "capture/video/ffmpeg/EncoderPipe.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr size_t maxPiece = 0x100000;

int pipeMaxSize()
{
    return juce::File ("/proc/sys/fs/pipe-max-size").loadFileAsString().trim().getIntValue();
}

int openWriteEnd (const juce::String& path)
{
    // Without a reader the open fails (ENXIO) instead of waiting for one.
    return ::open (path.toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
}
} // namespace

EncoderPipe::EncoderPipe (const juce::String& pathToUse) : path (pathToUse) {}

EncoderPipe::~EncoderPipe()
{
    closeAndRemove();
}

bool EncoderPipe::create()
{
    made = ::mkfifo (path.toRawUTF8(), S_IRUSR | S_IWUSR) == 0;
    return made;
}

bool EncoderPipe::tryOpen()
{
    if (fd < 0 && made)
        fd = openWriteEnd (path);
    return fd >= 0;
}

void EncoderPipe::growBuffer (int bytes)
{
    const auto size = std::min (bytes, pipeMaxSize());
    if (fd >= 0 && size > 0)
        ::fcntl (fd, F_SETPIPE_SZ, size); // refused past the user's pipe allowance: the default stays
}

EncoderPipe::WriteResult EncoderPipe::write (const void* data, size_t bytes, const CancelSignal& cancel, int stallMs)
{
    using Clock = std::chrono::steady_clock;
    auto* next = static_cast<const char*> (data);
    auto lastProgress = Clock::now();

    while (bytes > 0)
    {
        if (cancel.isSignalled())
            return WriteResult::cancelled;
        if (fd < 0)
            return WriteResult::failed;

        const auto written = ::write (fd, next, std::min (bytes, maxPiece));
        if (written > 0)
        {
            next += written;
            bytes -= (size_t) written;
            lastProgress = Clock::now();
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN)
            return WriteResult::failed; // EPIPE: ffmpeg closed its end

        // Full: wait for ffmpeg to read, for a cancel, or until nothing has moved for too long.
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - lastProgress).count();
        if (waited >= stallMs)
            return WriteResult::stalled;

        pollfd watched[2] = { { fd, POLLOUT, 0 }, { cancel.getFd(), POLLIN, 0 } };
        const auto ready = ::poll (watched, 2, (int) (stallMs - waited));
        if (ready < 0 && errno != EINTR)
            return WriteResult::failed;
        if ((watched[0].revents & POLLERR) != 0)
            return WriteResult::failed;
    }
    return WriteResult::written;
}

void EncoderPipe::closeAndRemove()
{
    // Never opened: holding both ends while the FIFO is removed gives a reader that opens it up to
    // the removal the end of its input. A write end tried alone could miss a reader that opened
    // just after the try, which would then wait for a writer for ever.
    if (fd < 0 && made)
        fd = ::open (path.toRawUTF8(), O_RDWR | O_NONBLOCK | O_CLOEXEC);

    if (made)
        ::unlink (path.toRawUTF8());
    made = false;

    if (fd >= 0)
        ::close (fd);
    fd = -1;
}
