#pragma once
#include <juce_core/juce_core.h>

// What the found ffmpeg can encode, as one search and one run of it found.
struct FfmpegProbe
{
    juce::String path;          // the executable found, or empty
    bool hasQtrle = false;
    bool hasProres = false;     // prores_ks
    bool hasLibx264 = false;    // for MP4 takes
    bool ran = false;           // it ran and listed its encoders
    bool timedOut = false;      // it did not end within the time limit and was killed
    juce::String error;         // why alpha video cannot work; empty when it can

    /** A path and at least one alpha codec. */
    bool isUsable() const;

    /** Id 2 with qtrle, id 3 with prores_ks; no other id. */
    bool isAlphaCodecAvailable (int codecId) const;

    /** A path and libx264. */
    bool canEncodeMp4() const;

    /** It ran, listed its encoders and ended: an answer worth keeping. */
    bool isDefinite() const;
};

/** How long the probe gives ffmpeg to list its encoders and end. */
constexpr int probeTimeLimitMs = 5000;

/** Runs "PATH -hide_banner -encoders" on the executable found (empty for none) and notes its
    encoders. Returns within the time limit whatever the child does: one still there by then is
    killed with whatever it started, and reaped. */
FfmpegProbe probeFfmpeg (const juce::String& path);

/** How long a probe that was not definite stands before a use asks ffmpeg again. */
constexpr int probeRetryIntervalMs = 5000;

/** The process's probe of the ffmpeg beside the running module or on PATH, made on first use. One
    that is not definite (no ffmpeg, or one that could not run or did not end in time) is made again
    on the first use probeRetryIntervalMs or more after it; a definite one stays. Any thread: a
    caller waits for a probe under way, at most its time limit. */
FfmpegProbe getFfmpegProbe();

/** getFfmpegProbe().isUsable(). */
bool isFfmpegUsable();

/** getFfmpegProbe().isAlphaCodecAvailable (codecId). */
bool isAlphaCodecAvailable (int codecId);
