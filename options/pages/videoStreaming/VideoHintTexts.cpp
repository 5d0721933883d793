/*
 * Turns the recording settings into the sentences shown under the video and live output controls.
 * videoSizeHint picks one of three answers: a fixed estimate for a lossless codec, a plain
 * statement when there is no limit, or the bit rate that a size limit leaves for the video. The
 * estimates use decimal units, a megabyte being 1,000,000 bytes. Nothing is stored between calls.
 */
#include "options/pages/videoStreaming/VideoHintTexts.h"

#include <array>

namespace
{
/** The pixels of a take at each resolution; the window's own is taken as a typical large one. */
constexpr std::array<juce::int64, 3> pixelsPerFrame { 3'250'080, 1'749'600, 921'600 };
/** Bits per pixel the lossless codecs write, as measured on typical canvases. */
constexpr double losslessBitsPerPixel = 2.717881816242472;

constexpr juce::int64 audioTrackRate = 128'000, lowestVideoRate = 200'000, highestVideoRate = 40'000'000;
/** The share of the size limit that the video and audio streams get; the rest is container. */
constexpr double payloadShare = 0.92;

// Needed for literals with bytes beyond ASCII, such as the approximation sign and the dash, which
// juce::String's plain char constructor does not take.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// Multiplies pixels, bits per pixel and frames per second. For 720p at 30 fps that is 921,600 x
// 2.718 x 30, about 75.1 Mbps or 564 MB per minute; 1080p at 30 fps gives about 1070 MB and is
// shown as "1.1 GB".
juce::String losslessHint (const VideoSizeHintInputs& inputs)
{
    // The clamp keeps the array index valid for a resolution outside 0 to 2.
    const auto pixels = pixelsPerFrame[(size_t) juce::jlimit (0, 2, inputs.resolution)];
    const auto frames = inputs.fps == 30 ? 30 : 60;
    const auto bitsPerSecond = (double) pixels * losslessBitsPerPixel * frames;
    // Times 60 for a minute and times 0.125 to get from bits to bytes.
    const auto megabytesPerMinute = bitsPerSecond * 60.0 * 0.125 / 1'000'000.0;
    const auto perMinute = megabytesPerMinute >= 1000.0 ? juce::String (megabytesPerMinute / 1000.0, 1) + " GB"
                                                        : juce::String (megabytesPerMinute) + " MB";
    const auto tail = inputs.resolution == 0
                          ? utf8 (" at this window size \xe2\x80\x94 pick 1080p, 30 fps, or the smaller codec if that is too much.")
                          : juce::String (".");
    return "No size limit: this codec has no bitrate control. " + utf8 ("\xe2\x89\x88") + juce::String (bitsPerSecond / 1'000'000.0)
           + " Mbps, roughly " + perMinute + " per minute" + tail;
}

juce::String rateText (juce::int64 bitsPerSecond)
{
    if (bitsPerSecond < 1'000'000)
        return juce::String (bitsPerSecond / 1000) + " kbps";
    const auto megabits = (double) bitsPerSecond / 1'000'000.0;
    return (bitsPerSecond < 10'000'000 ? juce::String (megabits, 1) : juce::String (megabits)) + " Mbps";
}

// Spreads the payload share of the limit over the target length and takes the audio off. 50 MB
// over 60 seconds with one track: 46,000,000 bytes are 6,133,333 bits per second, less 128,000
// leaves 6,005,333, shown as "6.0 Mbps".
juce::String limitedHint (const VideoSizeHintInputs& inputs)
{
    const juce::int64 tracks = juce::jmax (1, inputs.recordTracks);
    // At least one second, so that the division below cannot be by zero.
    const juce::int64 seconds = juce::jmax (1, inputs.targetSeconds);
    const auto payloadBytes = (juce::int64) ((double) inputs.maxSizeMB * 1'000'000.0 * payloadShare);
    // Has to stay in 64 bits: 500 MB leaves 460,000,000 bytes, and times 8 that no longer fits a
    // 32-bit int. The result may be negative, as with 10 MB over 600 seconds, where 122,666 less
    // 128,000 is below zero.
    const auto videoRate = payloadBytes * 8 / seconds - tracks * audioTrackRate;
    const auto shownRate = videoRate < lowestVideoRate ? lowestVideoRate : juce::jmin (videoRate, highestVideoRate);

    const auto dot = utf8 (" \xc2\xb7 ");
    auto text = utf8 ("\xe2\x89\x88") + rateText (shownRate) + " video";
    if (tracks > 1)
        text << dot << juce::String (tracks) << " audio tracks (" << juce::String (tracks * 128) << " kbps)";
    text << dot << "recording stops at " << juce::String (inputs.maxSizeMB) << " MB";
    // True just when the rate was raised to the lowest one. A rate cut to the highest, such as 500
    // MB over 15 seconds, brings no warning.
    if (videoRate < shownRate)
        text << utf8 (" \xe2\x80\x94 too tight for this length; the take will stop at the cap");
    if (inputs.alphaActive)
        text << utf8 (" \xe2\x80\x94 under-counts: the rate covers the base layer only, not the alpha layer");
    return text;
}
} // namespace

bool isLosslessCodec (const AlphaCodecInfo& codec)
{
    return codec.id != 1;
}

juce::String videoSizeHint (const VideoSizeHintInputs& inputs)
{
    // Tested before the limit, because a codec without bit-rate control cannot be steered by one,
    // whatever maxSizeMB holds.
    if (inputs.lossless)
        return losslessHint (inputs);
    if (inputs.maxSizeMB < 1)
        return utf8 ("No size limit \xe2\x80\x94 the encoder picks its own (high) bitrate.");
    return limitedHint (inputs);
}

AlphaHint alphaHint (const char* codecDescription, bool transparencySupported, bool transparentBackground)
{
    juce::String text;
    if (codecDescription != nullptr && *codecDescription != 0)
        text << utf8 (codecDescription) << " ";

    // Comes before the background test: where the window cannot render transparency, advice to
    // switch the background on would not help.
    if (! transparencySupported)
        return { text + "This window can't render a transparent background here, so the alpha channel will come out fully opaque.", true };
    if (! transparentBackground)
        return { text + utf8 ("Needs Theme \xe2\x86\x92 Backdrop \xe2\x86\x92 Transparent background, or the alpha channel comes out fully opaque."),
                 true };
    return { text + "Leave edit mode before recording: the canvas is always opaque while editing. Chrome is still captured, "
                    "so use focus mode for a clean take.",
             false };
}

juce::String liveOutputHint (int alphaMode)
{
    const juce::String base ("\"Sonolume\""), premultiplied ("\"Sonolume Premultiplied\"");
    switch (alphaMode)
    {
        case 1:
            return "Publishes " + premultiplied
                   + ". Correct for TouchDesigner and Resolume; a receiver expecting straight alpha shows glow as a dark shadow.";
        case 2:
            return "Publishes " + base + " AND " + premultiplied
                   + " off one capture -- pick the matching one in each app. Costs a little more GPU memory.";
        // Takes mode 0 and values outside the list, including the -1 of a box with no selection.
        default:
            return "Publishes " + base + ". In TouchDesigner add a Premultiply TOP after the Spout In, or glow blows out to a hot halo.";
    }
}
