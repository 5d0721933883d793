/*
 * Runs the thread that drains the picture pool into the encoder and fills gaps from a held copy.
 * After the wait for the pipe, run sends each picture and gives it back to the pool; a wait that
 * brings none leads to repeatIfIdle instead. The order of calls is start, stop, then
 * writeLastPicture, which sets finished so that later sends and repeats do nothing.
 */
#include "capture/video/pictures/VideoPictureWriter.h"
#include "engine/support/Log.h"

#include <cstring>

namespace
{
constexpr int idleWaitMs = 50;
// Tested after each empty wait of 50 ms, so a repeat goes out roughly 200 to 250 ms after the last
// write.
constexpr juce::int64 repeatAfterMicroseconds = 200000;
} // namespace

VideoPictureWriter::VideoPictureWriter (AlphaVideoEncoder& encoderToFeed, VideoPicturePool& poolToEmpty, VideoTakeCounters& countersToKeep,
                                        int pictureWidth, int pictureHeight, const juce::String& logPrefix, int openMs)
    : encoder (encoderToFeed), pool (poolToEmpty), counters (countersToKeep), width (pictureWidth), height (pictureHeight),
      prefix (logPrefix), pipeOpenMs (openMs)
{
    held.resize ((size_t) width * (size_t) height * 4);
}

VideoPictureWriter::~VideoPictureWriter()
{
    stop();
}

void VideoPictureWriter::start()
{
    running = true;
    thread = std::thread ([this] { run(); });
}

void VideoPictureWriter::stop()
{
    // Cleared before the wake, so that the woken thread finds it false and leaves its loop.
    running = false;
    pool.wake();
    if (thread.joinable())
        thread.join();
}

void VideoPictureWriter::run()
{
    juce::Thread::setCurrentThreadName ("Sonolume Video Writer");

    // Pictures painted before ffmpeg reads would only be old when it takes them.
    const auto opened = encoder.waitPipeOpen (0, pipeOpenMs);
    {
        const std::scoped_lock sl (frameLock);
        pipeFailed = ! opened;
    }
    // Pictures are accepted even if the pipe did not open: send then counts each as a failure and
    // logs the first.
    pool.setAccepting (true);

    while (running)
    {
        const auto index = pool.takeReady (idleWaitMs);
        if (index < 0)
        {
            repeatIfIdle();
            continue;
        }
        send (pool.pixels (index), pool.rowPitch());
        pool.giveBack (index);
    }
    pool.setAccepting (false);
}

void VideoPictureWriter::send (const juce::uint8* pixels, int rowPitch)
{
    const std::scoped_lock sl (frameLock);
    if (finished)
        return;

    sentFirst = true;
    if (! pipeFailed && encoder.writeVideo (pixels, rowPitch))
    {
        ++counters.written;
        lastWrite = videoTakeClock();
        // The source rows may be padded: a width of 100 needs 400 bytes a row, but rowPitch may be
        // larger. Copying row by row keeps held packed, which is why the repeats pass width * 4 as
        // the pitch.
        const auto rowBytes = (size_t) width * 4;
        for (int row = 0; row < height; ++row)
            std::memcpy (held.data() + rowBytes * (size_t) row, pixels + (size_t) rowPitch * (size_t) row, rowBytes);
        holding = true;
        return;
    }

    if (counters.failures.load() == 0)
        logLine (prefix + "frame write FAILED after " + juce::String (counters.written.load()) + " frames (arrived "
                 + juce::String (counters.arrived.load()) + ") -- the pipe is broken.");
    ++counters.failures;
}

void VideoPictureWriter::repeatIfIdle()
{
    const std::scoped_lock sl (frameLock);
    if (finished || ! holding || pipeFailed || videoTakeClock() - lastWrite < repeatAfterMicroseconds)
        return;

    if (encoder.writeVideo (held.data(), width * 4))
    {
        ++counters.written;
        ++counters.keepAlive;
        lastWrite = videoTakeClock();
    }
}

void VideoPictureWriter::writeLastPicture()
{
    const std::scoped_lock sl (frameLock);
    if (! finished && holding && ! pipeFailed && encoder.writeVideo (held.data(), width * 4))
        ++counters.written;
    finished = true;
}
