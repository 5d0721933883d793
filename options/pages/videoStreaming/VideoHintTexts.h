#pragma once
#include "capture/video/ffmpeg/AlphaCodecs.h"

#include <juce_core/juce_core.h>

// The estimates and warnings that the Video and streaming page writes under its controls. Pure
// functions of what the page shows.

/** What the size hint depends on. */
struct VideoSizeHintInputs
{
    /** 0 window native, 1 1080p, 2 720p. */
    int resolution = 0;
    /** 60 or 30. */
    int fps = 60;
    /** 0: no limit. */
    int maxSizeMB = 0;
    int targetSeconds = 60;
    /** Routed record tracks; each takes 128 kbps of the budget (at least one). */
    int recordTracks = 1;
    bool alphaActive = false;
    /** The chosen alpha codec has no bit-rate control. */
    bool lossless = false;
};

/** A codec without bit-rate control: every alpha codec but one of id 1. */
bool isLosslessCodec (const AlphaCodecInfo& codec);

/** The bit rate and size a take will have: the lossless codec's rate and size per minute, the
    video rate a size limit leaves over its target length, or that there is no limit. */
juce::String videoSizeHint (const VideoSizeHintInputs& inputs);

/** The alpha hint: the codec's description (may be null or empty) and what the transparency
    asks of the user; a warning is shown in the accent colour. */
struct AlphaHint
{
    juce::String text;
    bool warning;
};

AlphaHint alphaHint (const char* codecDescription, bool transparencySupported, bool transparentBackground);

/** Which live senders an alpha mode (0 straight, 1 premultiplied, 2 both; others as 0) publishes,
    and what a receiver needs. */
juce::String liveOutputHint (int alphaMode);
