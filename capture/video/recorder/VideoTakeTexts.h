#pragma once
#include <juce_core/juce_core.h>

// What a video take that cannot start tells the user (posted through onError), and the prefixes of
// its log lines. Any thread.
namespace VideoTakeTexts
{
inline constexpr const char* mp4Prefix = "Video: ";
inline constexpr const char* alphaPrefix = "Alpha video: ";

inline constexpr const char* noFile = "Could not create the video file.";
inline constexpr const char* noLibx264 = "this ffmpeg has no libx264 encoder.";
inline constexpr const char* notBegun = "Could not begin writing the video file.";
inline constexpr const char* noWindow = "Could not target the Sonolume window for capture.";
inline constexpr const char* tooSmall = "The Sonolume window is too small to capture.";

/** An alpha take whose codec the found ffmpeg cannot write. */
inline juce::String alphaCodecRefused (int codecId)
{
    return juce::String (alphaPrefix) + "the bundled ffmpeg cannot encode the selected codec (id " + juce::String (codecId)
         + "). Pick another in Settings > Recording > Video.";
}
} // namespace VideoTakeTexts
