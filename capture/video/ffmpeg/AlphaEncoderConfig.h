#pragma once
#include <juce_core/juce_core.h>

// What one ffmpeg encode is given by the video recorder: picture sizes, codec, audio and file.
// Copied by AlphaVideoEncoder::start on the message thread.
struct AlphaEncoderConfig
{
    int captureWidth = 0;           // pixels of the pictures written
    int captureHeight = 0;
    int outputWidth = 0;            // pixels of the file's pictures; 0 or less: the capture size
    int outputHeight = 0;
    int fps = 60;
    int codecId = 2;                // alpha takes: 2 QuickTime Animation, 3 ProRes 4444
    bool mp4 = false;               // an MP4 take (H.264 and AAC) instead of an alpha take
    bool premultipliedInput = true; // alpha takes: the pictures carry premultiplied alpha
    bool audio = true;
    double sampleRate = 48000.0;
    int channels = 2;               // per track
    int trackCount = 1;             // record tracks, one audio input each
    int audioBitRate = 128000;      // per track; 0 or less: 192000
    int videoBitRate = 0;           // MP4 takes; 0 or less: output width x height x fps / 8
    juce::String outputFile;        // full path of the ".mov" or ".mp4" file
};
