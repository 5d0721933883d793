#pragma once
#include <juce_core/juce_core.h>

// What the found ffmpeg can encode: searched for and asked once per process, on first use, by
// whichever thread asks first (it waits for the search and the probe, at most the probe's time
// limit); read-only afterwards.
struct FfmpegProbe
{
    juce::String path;          // the executable found, or empty
    bool hasQtrle = false;
    bool hasProres = false;     // prores_ks
    bool hasLibx264 = false;    // for MP4 takes
    bool ran = false;           // it ran and listed its encoders
    juce::String error;         // why alpha video cannot work; empty when it can

    /** A path and at least one alpha codec. */
    bool isUsable() const;

    /** Id 2 with qtrle, id 3 with prores_ks; no other id. */
    bool isAlphaCodecAvailable (int codecId) const;

    /** A path and libx264. */
    bool canEncodeMp4() const;
};

/** How long the probe gives ffmpeg to list its encoders and end. */
constexpr int probeTimeLimitMs = 5000;

/** Runs "PATH -hide_banner -encoders" on the executable found (empty for none) and notes its
    encoders. Returns within the time limit whatever the child does: one still there by then is
    killed with whatever it started, and reaped. */
FfmpegProbe probeFfmpeg (const juce::String& path);

/** The process's probe of the ffmpeg beside the running module or on PATH, made on the first call. */
const FfmpegProbe& getFfmpegProbe();

/** getFfmpegProbe().isUsable(). */
bool isFfmpegUsable();

/** getFfmpegProbe().isAlphaCodecAvailable (codecId). */
bool isAlphaCodecAvailable (int codecId);
