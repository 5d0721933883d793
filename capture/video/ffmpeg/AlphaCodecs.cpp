/*
 * Filters the codec table through the installed check, keeping its order; a check that accepts
 * only id 3 leaves one entry, and an unset check leaves none.
 */
#include "capture/video/ffmpeg/AlphaCodecs.h"

namespace
{
std::function<bool (int)>& encoderCheck()
{
    static std::function<bool (int)> check;
    return check;
}
} // namespace

std::vector<AlphaCodecInfo> getAlphaCodecs()
{
    std::vector<AlphaCodecInfo> codecs;
    if (const auto& canEncode = encoderCheck())
        for (const auto& codec : alphaCodecTable)
            if (canEncode (codec.id))
                codecs.push_back (codec);
    return codecs;
}

void setAlphaEncoderCheck (std::function<bool (int codecId)> canEncode)
{
    encoderCheck() = std::move (canEncode);
}
