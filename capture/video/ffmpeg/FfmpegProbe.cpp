#include "capture/video/ffmpeg/FfmpegProbe.h"
#include "capture/video/ffmpeg/EncoderProcess.h"
#include "capture/video/ffmpeg/FfmpegSearch.h"
#include "engine/support/Log.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <unistd.h>

bool FfmpegProbe::isUsable() const
{
    return path.isNotEmpty() && (hasQtrle || hasProres);
}

bool FfmpegProbe::isAlphaCodecAvailable (int codecId) const
{
    return (codecId == 2 && hasQtrle) || (codecId == 3 && hasProres);
}

bool FfmpegProbe::canEncodeMp4() const
{
    return path.isNotEmpty() && hasLibx264;
}

bool FfmpegProbe::isDefinite() const
{
    return ran && ! timedOut;
}

namespace
{
/** What the child writes before it ends its output or the deadline passes. */
juce::String readUntil (int fd, std::chrono::steady_clock::time_point deadline)
{
    juce::MemoryOutputStream output;
    char buffer[4096];
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;

        pollfd readable { fd, POLLIN, 0 };
        const auto ready = ::poll (&readable, 1, (int) left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;

        const auto bytes = ::read (fd, buffer, sizeof (buffer));
        if (bytes < 0 && errno == EINTR)
            continue;
        if (bytes <= 0)
            break;
        output.write (buffer, (size_t) bytes);
    }
    return output.toUTF8();
}
} // namespace

FfmpegProbe probeFfmpeg (const juce::String& path)
{
    FfmpegProbe probe;
    probe.path = path;
    if (path.isEmpty())
    {
        probe.error = "ffmpeg was not found in the ffmpeg folder beside Sonolume, next to Sonolume, or on PATH.";
        return probe;
    }

    int ends[2] {};
    if (::pipe2 (ends, O_CLOEXEC) != 0)
    {
        probe.error = "ffmpeg could not be run.";
        return probe;
    }

    // One argument each, so that no path is ever split or read as an option. Its own process
    // group, so that whatever it starts ends with it.
    EncoderProcess process;
    juce::String spawnError;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (probeTimeLimitMs);
    const auto spawned = process.spawn (juce::StringArray { path, "-hide_banner", "-encoders" }, ends[1], -1, spawnError);
    ::close (ends[1]);
    if (! spawned)
    {
        ::close (ends[0]);
        probe.error = "ffmpeg could not be run.";
        return probe;
    }

    // The limit holds whatever the child does: an ffmpeg that never answers, or a wrapper whose
    // children keep the output open after it ended, is killed with its group.
    const auto encoders = readUntil (ends[0], deadline);
    ::close (ends[0]);

    const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
    if (! process.waitForExit ((int) juce::jmax ((juce::int64) 0, (juce::int64) left)))
    {
        logLine ("Alpha video: ffmpeg did not answer within " + juce::String (probeTimeLimitMs / 1000) + " s; killing it.");
        probe.timedOut = true;
        process.kill();
        process.waitForExit (-1);
    }

    // A child whose exec failed ends at once with a non-zero code and says nothing.
    if (encoders.isEmpty() && process.getExitCode() != 0)
    {
        probe.error = "ffmpeg could not be run.";
        return probe;
    }

    probe.ran = true;
    probe.hasQtrle = encoders.contains ("qtrle");
    probe.hasProres = encoders.contains ("prores_ks");
    probe.hasLibx264 = encoders.contains ("libx264");
    if (! probe.hasQtrle && ! probe.hasProres)
        probe.error = "this ffmpeg has neither the qtrle nor the prores_ks encoder.";
    return probe;
}

FfmpegProbe getFfmpegProbe()
{
    // Made once and never destroyed: a thread may still ask while static objects go at exit.
    struct Kept
    {
        std::mutex lock;
        std::optional<FfmpegProbe> probe;
        std::chrono::steady_clock::time_point madeAt;
    };
    static auto* const kept = new Kept();

    const std::lock_guard hold (kept->lock);
    const auto due = ! kept->probe.has_value()
                  || (! kept->probe->isDefinite()
                      && std::chrono::steady_clock::now() - kept->madeAt >= std::chrono::milliseconds (probeRetryIntervalMs));
    if (due)
    {
        kept->probe = probeFfmpeg (findFfmpegForThisProcess());
        kept->madeAt = std::chrono::steady_clock::now();
    }
    return *kept->probe;
}

bool isFfmpegUsable()
{
    return getFfmpegProbe().isUsable();
}

bool isAlphaCodecAvailable (int codecId)
{
    return getFfmpegProbe().isAlphaCodecAvailable (codecId);
}
