#pragma once
#include "capture/video/ffmpeg/AlphaEncoderConfig.h"

// The argument lists of an ffmpeg encode, one element per argument, never joined into a command
// line: a path holding spaces, quotes or option-like words stays one argument. Any thread.

/** The number of audio inputs of an encode: the track count when audio is on, else 0. */
int countAudioInputs (const AlphaEncoderConfig& config);

/** ffmpeg's arguments, program path first, for an alpha take (raw BGRA and f32le audio in, a
    QuickTime file out) or an MP4 take (raw BGRA and s16le audio in, H.264 and AAC out).
    pipePaths: the video input, then one audio input per track. */
juce::StringArray makeEncodeArguments (const juce::String& ffmpegPath, const AlphaEncoderConfig& config,
                                       const juce::StringArray& pipePaths);
