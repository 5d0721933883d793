#include "capture/video/ffmpeg/FfmpegArguments.h"

namespace
{
constexpr int defaultAudioBitRate = 192000;

// The size of the file's pictures: the capture size where none is given.
std::pair<int, int> outputSize (const AlphaEncoderConfig& config)
{
    return { config.outputWidth >= 1 ? config.outputWidth : config.captureWidth,
             config.outputHeight >= 1 ? config.outputHeight : config.captureHeight };
}

// How many pictures ffmpeg may read ahead of its encoder: about 64 MiB of them, 4 to 512. An
// encoder slower than the pictures then holds up the pipe, and the capture drops pictures; with
// room for hundreds of large ones, ffmpeg's memory grows by gigabytes, and at the end of the take
// it is still encoding them when finish's wait runs out, and the file is lost.
int videoQueuePictures (const AlphaEncoderConfig& config)
{
    const auto pictureBytes = juce::jmax ((juce::int64) 1, (juce::int64) config.captureWidth * config.captureHeight * 4);
    return (int) juce::jlimit ((juce::int64) 4, (juce::int64) 512, (juce::int64) 0x4000000 / pictureBytes);
}

// Raw pictures without timestamps: ffmpeg stamps them with the wall clock as they arrive, and
// opens the input at once instead of reading ahead to guess its format.
void addVideoInput (juce::StringArray& args, const AlphaEncoderConfig& config, const juce::String& pipe)
{
    args.addArray ({ "-probesize", "32", "-analyzeduration", "0", "-use_wallclock_as_timestamps", "1",
                     "-f", "rawvideo", "-pixel_format", "bgra",
                     "-video_size", juce::String (config.captureWidth) + "x" + juce::String (config.captureHeight),
                     "-framerate", juce::String (config.fps), "-thread_queue_size", juce::String (videoQueuePictures (config)),
                     "-i", pipe });
}

// Raw audio, timed by its sample count.
void addAudioInput (juce::StringArray& args, const AlphaEncoderConfig& config, const juce::String& sampleFormat,
                    const juce::String& pipe)
{
    args.addArray ({ "-probesize", "32", "-analyzeduration", "0", "-f", sampleFormat,
                     "-ar", juce::String ((juce::int64) config.sampleRate), "-ac", juce::String (config.channels),
                     "-thread_queue_size", "512", "-i", pipe });
}

void addAudioCodecAndMaps (juce::StringArray& args, const AlphaEncoderConfig& config, int audioInputs)
{
    if (audioInputs < 1)
        return;

    const auto bitRate = config.audioBitRate >= 1 ? config.audioBitRate : defaultAudioBitRate;
    args.addArray ({ "-c:a", "aac", "-b:a", juce::String (bitRate), "-map", "0:v" });
    for (int n = 1; n <= audioInputs; ++n)
        args.addArray ({ "-map", juce::String (n) + ":a" });
}
} // namespace

int countAudioInputs (const AlphaEncoderConfig& config)
{
    return config.audio ? juce::jmax (0, config.trackCount) : 0;
}

juce::StringArray makeEncodeArguments (const juce::String& ffmpegPath, const AlphaEncoderConfig& config,
                                       const juce::StringArray& pipePaths)
{
    const auto audioInputs = countAudioInputs (config);
    const auto [width, height] = outputSize (config);
    const auto scaled = width != config.captureWidth || height != config.captureHeight;
    const auto scale = "scale=" + juce::String (width) + ":" + juce::String (height);

    juce::StringArray args { ffmpegPath, "-hide_banner", "-loglevel", "error", "-y" };
    addVideoInput (args, config, pipePaths[0]);
    for (int n = 1; n <= audioInputs; ++n)
        addAudioInput (args, config, config.mp4 ? "s16le" : "f32le", pipePaths[n]);

    juce::StringArray filters;
    if (config.premultipliedInput && ! config.mp4)
        filters.add ("unpremultiply=inplace=1");
    if (scaled)
        filters.add (scale);
    if (! filters.isEmpty())
        args.addArray ({ "-vf", filters.joinIntoString (",") });

    args.addArray ({ "-fps_mode", "cfr", "-r", juce::String (config.fps) });

    if (config.mp4)
    {
        const auto videoBitRate = config.videoBitRate >= 1 ? (juce::int64) config.videoBitRate
                                                           : (juce::int64) width * height * config.fps / 8;
        args.addArray ({ "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-b:v", juce::String (videoBitRate) });
    }
    else if (config.codecId == 3)
        args.addArray ({ "-c:v", "prores_ks", "-profile:v", "4444", "-pix_fmt", "yuva444p10le" });
    else
        args.addArray ({ "-c:v", "qtrle", "-pix_fmt", "argb" });

    addAudioCodecAndMaps (args, config, audioInputs);
    args.add (config.outputFile);
    return args;
}
