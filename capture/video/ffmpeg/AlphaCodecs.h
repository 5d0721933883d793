#pragma once
#include <array>
#include <functional>
#include <vector>

/** One codec that can write video with alpha; the id is what the videoAlphaCodec setting stores. */
struct AlphaCodecInfo
{
    int id;
    const char* name;
    const char* description;
};

/** Every alpha codec the program offers, in id order. */
inline constexpr std::array<AlphaCodecInfo, 2> alphaCodecTable { {
    { 2, "QuickTime Animation (lossless)", "Lossless, so files are large. Reads with alpha in every NLE." },
    { 3, "Apple ProRes 4444", "CPU-only on Windows -- realtime 1080p60 may drop frames." },
} };

/** The alpha codecs that the found encoder can write; empty when no encoder was found. */
std::vector<AlphaCodecInfo> getAlphaCodecs();

/** Sets the check of which codec ids the found encoder can write (the standalone program installs
    the ffmpeg probe's, a test its own); without one, as in the plug-in, no encoder is found and no
    process starts. Message thread. */
void setAlphaEncoderCheck (std::function<bool (int codecId)> canEncode);
