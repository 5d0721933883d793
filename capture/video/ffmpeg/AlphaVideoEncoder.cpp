/*
 * Runs one ffmpeg child per take and feeds it through pipes: pipe 0 carries raw pictures, each
 * later pipe one audio track. start makes the pipes and spawns ffmpeg; writeVideo and writeAudio
 * open their pipe on first use and then wait until the data is taken, the take is cancelled or a
 * time limit passes. finish closes the pipes, waits for ffmpeg to end the file and judges the
 * result. It must come after the writing threads have stopped, because it destroys the pipes they
 * use.
 */
#include "capture/video/ffmpeg/AlphaVideoEncoder.h"
#include "capture/video/ffmpeg/FfmpegArguments.h"
#include "engine/support/Log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace
{
// The five waits go through scaled, so a scale of 0.01 turns 10000 ms into 100 ms; the two poll
// steps are used as they are.
constexpr int stallWaitMs = 10000;
constexpr int exitWaitMs = 30000;
constexpr int hurriedExitWaitMs = 2000;
constexpr int endWaitMs = 10000;
constexpr int killWaitMs = 5000;
constexpr int exitPollMs = 20;
constexpr int pipeOpenPollMs = 5;
constexpr int audioPipeBytes = 0x100000;

// Shared by all encoders of the process, so that two takes do not get the same pipe and log names.
std::atomic<int> takeCounter { 0 };

// Room for four pictures, within 8 and 64 MiB, so that ffmpeg may fall behind by a few.
int videoPipeBytes (const AlphaEncoderConfig& config)
{
    // Worked out in 64 bits, since a very large picture could pass the range of int. 1920x1080
    // gives 8294400 bytes a picture and 33177600 for the pipe; 640x480 is raised to 8 MiB and
    // 3840x2160 cut to 64 MiB.
    const auto picture = (juce::int64) config.captureWidth * config.captureHeight * 4;
    return (int) juce::jlimit ((juce::int64) 0x800000, (juce::int64) 0x4000000, 4 * picture);
}

juce::String systemError()
{
    return juce::String (std::strerror (errno));
}
} // namespace

AlphaVideoEncoder::AlphaVideoEncoder (FfmpegProbe probeToUse, double scale)
    : probe (std::move (probeToUse)), waitScale (scale)
{
}

AlphaVideoEncoder::~AlphaVideoEncoder()
{
    cancel();
    finish();
}

int AlphaVideoEncoder::scaled (int milliseconds) const
{
    return juce::roundToInt (milliseconds * waitScale);
}

juce::String AlphaVideoEncoder::prefix() const
{
    return config.mp4 ? "Video: " : "Alpha video: ";
}

bool AlphaVideoEncoder::start (const AlphaEncoderConfig& newConfig, juce::String& error)
{
    if (started)
    {
        error = "An encode is already running.";
        return false;
    }
    // MP4 needs only a probe that ran, alpha a usable one. These checks come before config is
    // replaced, so a refused start changes nothing but the error text.
    if (newConfig.mp4 ? ! probe.ran : ! probe.isUsable())
    {
        error = probe.error;
        return false;
    }
    if (newConfig.mp4 ? ! probe.canEncodeMp4() : ! probe.isAlphaCodecAvailable (newConfig.codecId))
    {
        error = newConfig.mp4 ? "This ffmpeg cannot encode MP4 video (it has no libx264 encoder)."
                              : "This ffmpeg cannot encode the selected alpha codec.";
        return false;
    }
    if (newConfig.captureWidth < 1 || newConfig.captureHeight < 1)
    {
        error = "Invalid frame size.";
        return false;
    }

    config = newConfig;
    if (config.outputWidth < 1)
        config.outputWidth = config.captureWidth;
    if (config.outputHeight < 1)
        config.outputHeight = config.captureHeight;
    videoBroken = false;
    audioBroken = false;
    audioInputs = countAudioInputs (config);
    repacked.clear();

    // The pipes and the log live in a folder of their own, so that no one can plant a file or a
    // link where they go.
    const juce::String processId (getpid()), take (++takeCounter);
    if (! folder.create ("sonolume-ffmpeg-") || ! cancelled.open())
    {
        // The text is built before the clean-up, whose own system calls may change errno.
        error = "Could not create the encoder pipe (" + systemError() + ").";
        removeTakeFiles();
        return false;
    }
    log.create (folder.get().getChildFile ("sonolume-ffmpeg-" + processId + "-" + take + ".log"));

    juce::StringArray pipePaths;
    // One pipe more than there are audio inputs: with two tracks, pipe 0 is video and pipes 1 and
    // 2 are tracks 0 and 1. They must exist before the spawn, because ffmpeg is given their paths.
    for (int i = 0; i <= audioInputs; ++i)
    {
        auto pipe = std::make_unique<EncoderPipe> (folder.get().getChildFile ("sonolume_" + processId + "_" + take + "_" + juce::String (i)).getFullPathName());
        if (! pipe->create())
        {
            error = "Could not create the encoder pipe (" + systemError() + ").";
            removeTakeFiles();
            return false;
        }
        pipePaths.add (pipe->getPath());
        pipes.push_back (std::move (pipe));
    }

    juce::String spawnError;
    if (! process.spawn (makeEncodeArguments (probe.path, config, pipePaths), log.getFd(), log.getFd(), spawnError))
    {
        error = "Could not start ffmpeg (" + spawnError + ").";
        removeTakeFiles();
        return false;
    }

    started = true;
    const auto codec = config.mp4 ? "libx264" : (config.codecId == 3 ? "prores_ks 4444" : "qtrle");
    logLine (prefix() + "ffmpeg started (" + codec + ", " + juce::String (config.outputWidth) + "x"
             + juce::String (config.outputHeight) + " @ " + juce::String (config.fps) + ", "
             + juce::String (audioInputs) + " audio track(s))");
    return true;
}

bool AlphaVideoEncoder::waitPipeOpen (int pipe, int milliseconds)
{
    if (pipe < 0 || pipe >= (int) pipes.size())
        return false;
    auto& fifo = *pipes[(size_t) pipe];
    if (fifo.isOpen())
        return true;
    if (cancelled.isSignalled())
        return false;

    // The pipe is tried before the deadline is looked at, so a wait of 0 still makes one attempt,
    // and then fails without a log line.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
    bool ended = false;
    int code = 1;
    for (;;)
    {
        if (fifo.tryOpen())
        {
            fifo.growBuffer (pipe == 0 ? videoPipeBytes (config) : audioPipeBytes);
            return true;
        }
        // An ffmpeg that has exited will not open the pipe any more, so the wait ends without
        // using up its time.
        ended = process.hasEnded (code);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
        if (ended || left <= 0)
            break;

        // A cancel wakes the wait at once.
        pollfd cancelWatch { cancelled.getFd(), POLLIN, 0 };
        ::poll (&cancelWatch, 1, (int) juce::jmin ((juce::int64) pipeOpenPollMs, (juce::int64) left));
        if (cancelled.isSignalled())
            return false;
    }

    if (milliseconds > 0 && ! cancelled.isSignalled())
        logLine (ended ? prefix() + "encoder pipe " + juce::String (pipe) + " -- ffmpeg exited (code " + juce::String (code) + ")"
                       : prefix() + "encoder pipe " + juce::String (pipe) + " was never opened by ffmpeg.");
    return false;
}

bool AlphaVideoEncoder::writeToPipe (int pipe, const void* data, size_t bytes)
{
    // The index is not checked here; callers pass through waitPipeOpen first, which refuses one
    // out of range.
    const auto result = pipes[(size_t) pipe]->write (data, bytes, cancelled, scaled (stallWaitMs));
    // ffmpeg that stops reading (a stalled disk) must not hold the capture or the stop for ever.
    if (result == EncoderPipe::WriteResult::stalled)
        logLine (prefix() + "encoder pipe " + juce::String (pipe) + " took no data for 10 s -- ffmpeg stopped reading.");
    return result == EncoderPipe::WriteResult::written;
}

bool AlphaVideoEncoder::writeVideo (const void* pixels, int rowPitch)
{
    if (! started || videoBroken || cancelled.isSignalled() || pixels == nullptr)
        return false;

    const auto rowBytes = (size_t) config.captureWidth * 4;
    if (rowPitch < (int) rowBytes)
        return false;

    if (! waitPipeOpen (0, scaled (pipeOpenWaitMs)))
    {
        // One failure ends the video of the take: later calls return at once instead of each
        // waiting out the limit again. A null picture or a short row pitch is refused without
        // this.
        videoBroken = true;
        return false;
    }

    const void* picture = pixels;
    if ((size_t) rowPitch != rowBytes)
    {
        // ffmpeg reads the pictures as one unbroken run of bytes, so row padding must go. At width
        // 1920 and pitch 7936, row 2 is read from byte 15872 and packed at byte 15360.
        repacked.resize (rowBytes * (size_t) config.captureHeight);
        for (int row = 0; row < config.captureHeight; ++row)
            std::memcpy (repacked.data() + rowBytes * (size_t) row, static_cast<const juce::uint8*> (pixels) + (size_t) rowPitch * (size_t) row, rowBytes);
        picture = repacked.data();
    }

    if (! writeToPipe (0, picture, rowBytes * (size_t) config.captureHeight))
    {
        videoBroken = true;
        return false;
    }
    return true;
}

bool AlphaVideoEncoder::writeAudio (int track, const float* frames, int frameCount)
{
    if (! started || audioBroken || cancelled.isSignalled() || frames == nullptr)
        return false;

    const auto pipe = track + 1;
    if (track < 0 || pipe > audioInputs || frameCount <= 0)
        return false;

    if (! waitPipeOpen (pipe, scaled (pipeOpenWaitMs)))
    {
        // Shared by the tracks: when one fails, writes to the others are refused too.
        audioBroken = true;
        return false;
    }

    const auto samples = (size_t) frameCount * (size_t) config.channels;
    const void* data = frames;
    auto bytes = samples * sizeof (float);
    if (config.mp4)
    {
        // Clipped to full scale, then truncated toward zero.
        convertedAudio.resize (samples);
        // 0.5 becomes 16383 and -1.0 becomes -32767. The buffer is shared by the tracks, so
        // writeAudio must not run on two threads at once.
        for (size_t i = 0; i < samples; ++i)
            convertedAudio[i] = (juce::int16) (juce::jlimit (-1.0f, 1.0f, frames[i]) * 32767.0f);
        data = convertedAudio.data();
        bytes = samples * sizeof (juce::int16);
    }

    if (! writeToPipe (pipe, data, bytes))
    {
        audioBroken = true;
        return false;
    }
    return true;
}

void AlphaVideoEncoder::cancel()
{
    cancelled.signal();
}

void AlphaVideoEncoder::hurry()
{
    // Set before the signal, so that whoever the cancel wakes already finds it.
    hurried = true;
    cancel();
}

void AlphaVideoEncoder::closePipes()
{
    for (auto& pipe : pipes)
        pipe->closeAndRemove();
    pipes.clear();
}

// The cancel signal stays open: a hurry from the message thread may still signal it.
void AlphaVideoEncoder::removeTakeFiles()
{
    // finish has closed the pipes by the time it gets here and this does nothing; after a failed
    // start it removes those made so far.
    closePipes();
    log.takeHead();
    // Last, since the pipes and the log lie inside it.
    folder.remove();
}

bool AlphaVideoEncoder::waitForOwnEnd()
{
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds (scaled (exitWaitMs));
    bool sawHurry = false;
    while (! process.waitForExit (exitPollMs))
    {
        if (hurried && ! sawHurry)
        {
            sawHurry = true;
            // A hurry can only shorten the wait: with 25 s left it becomes 2 s, with 1 s left it
            // stays 1 s. It is noticed at the next poll, within about 20 ms.
            deadline = std::min (deadline, Clock::now() + std::chrono::milliseconds (scaled (hurriedExitWaitMs)));
        }
        if (Clock::now() >= deadline)
            return false;
    }
    return true;
}

// An encoder slower than the take may hold many pictures when its inputs end. Asked to end, ffmpeg
// stops reading, encodes what is in flight and writes the file's index, which a kill would lose.
AlphaVideoEncoder::Ending AlphaVideoEncoder::endProcess()
{
    if (waitForOwnEnd())
        return Ending::byItself;

    logLine (hurried ? prefix() + "ffmpeg is still encoding as the recorder closes; asking it to end the file."
                     : prefix() + "ffmpeg did not exit within 30 s; terminating.");
    // At full scale the three steps take at most about 45 s (30, 10 and 5), or 17 s when hurried
    // from the beginning.
    process.askToEnd();
    if (process.waitForExit (scaled (endWaitMs)))
        return Ending::asked;

    logLine (prefix() + "ffmpeg did not end its file within 10 s; killing it.");
    process.kill();
    process.waitForExit (scaled (killWaitMs));
    return Ending::killed;
}

bool AlphaVideoEncoder::finish()
{
    // Nothing was started, or an earlier finish has cleaned up; this makes the call from the
    // destructor harmless after a normal end.
    if (! process.exists() && pipes.empty())
        return false;

    // The end of its inputs tells ffmpeg to write the rest of the file and exit.
    closePipes();

    bool ok = false;
    if (process.exists())
    {
        const auto ending = endProcess();
        // A process still there after the kill has no exit code and counts as failed.
        const auto code = process.exists() ? 1 : process.getExitCode();
        // ffmpeg that ended its file on request exits with 255.
        const auto endedEarly = ending == Ending::asked && code == 255;
        ok = code == 0 || endedEarly;
        if (endedEarly)
            logLine (prefix() + "ffmpeg ended the file early; it holds what was encoded by then.");
        else if (! ok)
        {
            // Read before removeTakeFiles takes the head of the log and removes its folder.
            const auto head = log.takeHead();
            logLine (prefix() + "ffmpeg exited with code " + juce::String (code) + (head.isNotEmpty() ? " -- " + head : juce::String()));
        }
    }

    started = false;
    removeTakeFiles();

    // A good exit code is not enough: the take counts only if the file exists and holds data. The
    // path is tested first because juce::File expects an absolute one.
    const auto written = juce::File::isAbsolutePath (config.outputFile)
                      && juce::File (config.outputFile).existsAsFile() && juce::File (config.outputFile).getSize() > 0;
    if (! ok)
        return false;
    if (! written)
        logLine (prefix() + "ffmpeg reported success but the file is empty.");
    return written;
}
