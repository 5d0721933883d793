/*
 * Runs an ffmpeg binary to list its encoders and derives from that text which exports it can
 * serve; the first call of getFfmpegProbe waits for that child process, and later calls reuse its
 * result.
 */
#include "capture/video/FfmpegProbe.h"
#include "capture/video/FfmpegSearch.h"

bool FfmpegProbe::isUsable() const
{
    // False for an ffmpeg that has only libx264, though canEncodeMp4 is then true.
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

FfmpegProbe probeFfmpeg (const juce::String& path)
{
    FfmpegProbe probe;
    probe.path = path;
    if (path.isEmpty())
    {
        probe.error = "ffmpeg was not found in the ffmpeg folder beside Sonolume, next to Sonolume, or on PATH.";
        return probe;
    }

    // One argument each, so that no path is ever split or read as an option.
    juce::ChildProcess process;
    if (! process.start (juce::StringArray { path, "-hide_banner", "-encoders" }, juce::ChildProcess::wantStdOut))
    {
        probe.error = "ffmpeg could not be run.";
        return probe;
    }

    // Reading until the output ends comes before the wait, as a child blocked on a full pipe would
    // not exit; the 5000 ms count from there.
    const auto encoders = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (5000))
        process.kill();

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

const FfmpegProbe& getFfmpegProbe()
{
    // Initialised once, even when several threads call at the same time; an ffmpeg installed later
    // goes unnoticed until the program restarts.
    static const FfmpegProbe probe = probeFfmpeg (findFfmpegForThisProcess());
    return probe;
}

bool isFfmpegUsable()
{
    return getFfmpegProbe().isUsable();
}

bool isAlphaCodecAvailable (int codecId)
{
    return getFfmpegProbe().isAlphaCodecAvailable (codecId);
}
