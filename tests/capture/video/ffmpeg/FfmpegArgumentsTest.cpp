/*
 * Checks makeEncodeArguments against argument lists written out by hand, since ffmpeg's options
 * act on the next input or output and so depend on their order. Two base takes, one with alpha and
 * one MP4, are copied and changed a field or two at a time to make the cases. Small helpers build
 * the recurring pieces, which join puts together in the order ffmpeg must see them: general
 * options, inputs, filter, frame rate, codecs, maps, file. A second test feeds in awkward paths to
 * show that no argument is split. No ffmpeg is run and no pipe or file is opened.
 */
#include "capture/video/ffmpeg/FfmpegArguments.h"

#include <gtest/gtest.h>

// ffmpeg's argument lists, element by element.
namespace
{
// Premultiplied input and audio are left at the config's defaults, which the expected lists take
// to be on. The sample rate has a fraction on purpose: 44100.7 must come out as "44100", cut off
// and not rounded to 44101.
AlphaEncoderConfig alphaTake()
{
    AlphaEncoderConfig config;
    config.captureWidth = 2560;
    config.captureHeight = 1400;
    config.outputWidth = 1974;
    config.outputHeight = 1080;
    config.fps = 60;
    config.codecId = 2;
    config.sampleRate = 44100.7;
    config.trackCount = 2;
    config.audioBitRate = 128000;
    config.outputFile = "/videos/take.mov";
    return config;
}

// Sets no output size, so no scale filter is expected, and leaves both bit rates for
// makeEncodeArguments to choose.
AlphaEncoderConfig mp4Take()
{
    AlphaEncoderConfig config;
    config.mp4 = true;
    config.captureWidth = 1920;
    config.captureHeight = 1080;
    config.fps = 30;
    config.sampleRate = 48000.0;
    config.trackCount = 1;
    config.audioBitRate = 0;
    config.outputFile = "/videos/take.mp4";
    return config;
}

// The first pipe carries the pictures and the following ones a track each. There are enough for
// four tracks; a take with fewer must leave the rest unused.
const juce::StringArray pipes { "/p/v", "/p/a1", "/p/a2", "/p/a3", "/p/a4" };

// queue: the pictures ffmpeg may read ahead, about 64 MiB of them.
juce::StringArray videoInput (const char* size, const char* fps, const char* queue)
{
    // Raw video has no header, so the pixel format, size and rate must stand before "-i", where
    // they apply to this input. The queue follows from the picture's bytes: 2560 x 1400 x 4 is
    // 14336000, which goes into 67108864 four whole times, and 1920 x 1080 x 4 goes in eight
    // times.
    return { "-probesize", "32", "-analyzeduration", "0", "-use_wallclock_as_timestamps", "1", "-f", "rawvideo",
             "-pixel_format", "bgra", "-video_size", size, "-framerate", fps, "-thread_queue_size", queue, "-i", "/p/v" };
}

// The format is the one part that differs by kind of take: alpha takes send 32-bit floats (f32le),
// MP4 takes 16-bit integers (s16le). The channel count is fixed at stereo.
juce::StringArray audioInput (const char* format, const char* rate, const char* pipe)
{
    return { "-probesize", "32", "-analyzeduration", "0", "-f", format, "-ar", rate, "-ac", "2",
             "-thread_queue_size", "512", "-i", pipe };
}

juce::StringArray join (std::initializer_list<juce::StringArray> parts)
{
    juce::StringArray all;
    for (const auto& part : parts)
        all.addArray (part);
    return all;
}

// One row of the table: the name is printed on a failure, and expected is the complete list, so an
// extra argument fails as surely as a missing one.
struct Case
{
    const char* name;
    AlphaEncoderConfig config;
    juce::StringArray expected;
};

std::vector<Case> cases()
{
    const juce::StringArray head { "/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-y" };
    const juce::StringArray qtrle { "-c:v", "qtrle", "-pix_fmt", "argb" };

    // With no tracks, as with audio off, the audio inputs, the AAC options and the maps must all
    // go, while the picture part stays the same.
    auto noTracks = alphaTake();
    noTracks.trackCount = 0;
    auto audioOff = alphaTake();
    audioOff.audio = false;
    auto prores = alphaTake();
    prores.codecId = 3;
    // A size of 0 x 0 stands for the capture size, so only the unpremultiply step is left in the
    // filter.
    prores.outputWidth = 0;
    prores.outputHeight = 0;
    auto straight = alphaTake();
    straight.premultipliedInput = false;
    // An output size equal to the capture size needs no scaling. As the input is not premultiplied
    // either, "-vf" itself must be left out, not given with an empty filter.
    straight.outputWidth = 2560;
    straight.outputHeight = 1400;
    straight.trackCount = 1;

    auto mp4Scaled = mp4Take();
    mp4Scaled.outputWidth = 1280;
    mp4Scaled.outputHeight = 720;
    mp4Scaled.videoBitRate = 5000000;
    mp4Scaled.audioBitRate = 160000;
    auto mp4FourTracks = mp4Take();
    mp4FourTracks.trackCount = 4;
    auto mp4Silent = mp4Take();
    mp4Silent.audio = false;
    // Copied from the silent take, so these two lists hold no audio part and differ only in size,
    // queue and bit rate.
    auto small = mp4Silent;
    small.captureWidth = 640;
    small.captureHeight = 360;
    auto tiny = mp4Silent;
    tiny.captureWidth = 80;
    tiny.captureHeight = 60;

    const auto tail = [] (const char* file) { return juce::StringArray { file }; };
    const auto rate = [] (const char* fps) { return juce::StringArray { "-fps_mode", "cfr", "-r", fps }; };
    // Where the config gives no video bit rate, the expected one is an eighth of the pixels per
    // second: 1920 x 1080 x 30 / 8 = 7776000, 640 x 360 x 30 / 8 = 864000 and 80 x 60 x 30 / 8 =
    // 18000.
    const auto x264 = [] (const char* bitRate) {
        return juce::StringArray { "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-b:v", bitRate };
    };

    // the alpha take's video in, its two tracks in and out and its filter when scaled; the MP4
    // take's video in
    const auto alphaVideo = videoInput ("2560x1400", "60", "4");
    const auto alphaTracks = join ({ audioInput ("f32le", "44100", "/p/a1"), audioInput ("f32le", "44100", "/p/a2") });
    // Any "-map" turns off ffmpeg's own choice of streams, so the video has to be mapped as well.
    // Input 0 is the video and track n is input n; without maps ffmpeg would keep just one of the
    // audio tracks.
    const juce::StringArray alphaAac { "-c:a", "aac", "-b:a", "128000", "-map", "0:v", "-map", "1:a", "-map", "2:a" };
    // Unpremultiplying comes before scaling within the one filter chain, so swapping the two would
    // fail the comparison.
    const juce::StringArray unpremultiplyScaled { "-vf", "unpremultiply=inplace=1,scale=1974:1080" };
    const auto mp4Video = videoInput ("1920x1080", "30", "8");

    return {
        { "alpha, scaled, two tracks, a fractional rate", alphaTake(),
          join ({ head, alphaVideo, alphaTracks, unpremultiplyScaled, rate ("60"), qtrle, alphaAac, tail ("/videos/take.mov") }) },
        { "alpha, no tracks", noTracks,
          join ({ head, alphaVideo, unpremultiplyScaled, rate ("60"), qtrle, tail ("/videos/take.mov") }) },
        { "alpha, audio off", audioOff,
          join ({ head, alphaVideo, unpremultiplyScaled, rate ("60"), qtrle, tail ("/videos/take.mov") }) },
        { "ProRes 4444, the capture size", prores,
          join ({ head, alphaVideo, alphaTracks, { "-vf", "unpremultiply=inplace=1" }, rate ("60"),
                  { "-c:v", "prores_ks", "-profile:v", "4444", "-pix_fmt", "yuva444p10le" }, alphaAac, tail ("/videos/take.mov") }) },
        { "straight alpha, not scaled: no filter", straight,
          join ({ head, alphaVideo, audioInput ("f32le", "44100", "/p/a1"), rate ("60"), qtrle,
                  { "-c:a", "aac", "-b:a", "128000", "-map", "0:v", "-map", "1:a" }, tail ("/videos/take.mov") }) },
        { "MP4, scaled, one track, given rates", mp4Scaled,
          join ({ head, mp4Video, audioInput ("s16le", "48000", "/p/a1"), { "-vf", "scale=1280:720" },
                  rate ("30"), x264 ("5000000"), { "-c:a", "aac", "-b:a", "160000", "-map", "0:v", "-map", "1:a" }, tail ("/videos/take.mp4") }) },
        { "MP4, four tracks, default rates", mp4FourTracks,
          join ({ head, mp4Video, audioInput ("s16le", "48000", "/p/a1"), audioInput ("s16le", "48000", "/p/a2"),
                  audioInput ("s16le", "48000", "/p/a3"), audioInput ("s16le", "48000", "/p/a4"), rate ("30"), x264 ("7776000"),
                  { "-c:a", "aac", "-b:a", "192000", "-map", "0:v", "-map", "1:a", "-map", "2:a", "-map", "3:a", "-map", "4:a" },
                  tail ("/videos/take.mp4") }) },
        { "MP4 without audio", mp4Silent,
          join ({ head, mp4Video, rate ("30"), x264 ("7776000"), tail ("/videos/take.mp4") }) },
        { "small pictures: more of them read ahead", small,
          join ({ head, videoInput ("640x360", "30", "72"), rate ("30"), x264 ("864000"), tail ("/videos/take.mp4") }) },
        { "tiny pictures: at most 512 read ahead", tiny,
          join ({ head, videoInput ("80x60", "30", "512"), rate ("30"), x264 ("18000"), tail ("/videos/take.mp4") }) },
    };
}
} // namespace

TEST (FfmpegArguments, ListEveryArgumentOfAlphaAndMp4Takes)
{
    for (const auto& c : cases())
    {
        const auto args = makeEncodeArguments ("/bin/ffmpeg", c.config, pipes);
        // The bars in the message show where one argument ends and the next begins, which plain
        // spaces would hide.
        EXPECT_EQ (args, c.expected) << c.name << "\n  got:      " << args.joinIntoString (" | ")
                                     << "\n  expected: " << c.expected.joinIntoString (" | ");
    }
}

TEST (FfmpegArguments, KeepAPathWithSpacesQuotesAndOptionWordsAsOneArgument)
{
    // Holds spaces, quotes, a shell substitution and " -y" inside a single path. Quoting or
    // splitting it anywhere would change the element or the count checked below.
    const juce::String odd ("/videos/a \"b\" $(touch x) -y/take \"1\" -y.mov");
    const juce::String oddPipe ("/tmp/a b/\"pipe\" -y");
    auto config = alphaTake();
    config.outputFile = odd;

    const auto args = makeEncodeArguments ("/opt/my ffmpeg/ffmpeg", config, { oddPipe, "/p/a1", "/p/a2" });
    EXPECT_EQ (args[0], "/opt/my ffmpeg/ffmpeg");
    EXPECT_EQ (args[args.size() - 1], odd);
    // The first "-i" belongs to the video input, so the element after it must be the odd pipe path
    // unchanged.
    EXPECT_EQ (args[args.indexOf ("-i") + 1], oddPipe);
    EXPECT_EQ (args.size(), makeEncodeArguments ("/bin/ffmpeg", alphaTake(), pipes).size());
    // indexOf compares whole elements, so the "-y" inside the paths does not match. Index 4 is its
    // place after the program, "-hide_banner", "-loglevel" and "error".
    EXPECT_EQ (args.indexOf ("-y"), 4) << "only the general -y";
}
