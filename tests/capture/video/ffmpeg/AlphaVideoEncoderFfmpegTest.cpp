#include "capture/video/ffmpeg/FfmpegArguments.h"
#include "tests/capture/video/MediaFileReading.h"
#include "tests/capture/video/ffmpeg/EncoderTestSupport.h"

#include <cmath>
#include <thread>

// Real encodes through Debian's ffmpeg, read back with ffprobe and decoded again by ffmpeg.
namespace
{
constexpr int encodedWidth = 640, encodedHeight = 360;

struct Rgba
{
    int r, g, b, a;
};

// What the picture shows, straight: a clear background, a half-transparent grey square in the
// middle and an opaque red patch near the top-left corner.
Rgba expectedAt (int x, int y)
{
    if (x >= 8 && x < 40 && y >= 8 && y < 40)
        return { 255, 0, 0, 255 };
    if (x >= encodedWidth / 4 && x < 3 * encodedWidth / 4 && y >= encodedHeight / 4 && y < 3 * encodedHeight / 4)
        return { 128, 128, 128, 128 };
    return { 0, 0, 0, 0 };
}

// The same picture premultiplied, as the window compositor delivers it, in B, G, R, A order;
// rows rowPitch bytes apart, the padding filled with a value that must never show.
std::vector<juce::uint8> makePicture (int rowPitch)
{
    std::vector<juce::uint8> picture ((size_t) rowPitch * encodedHeight, 0xee);
    for (int y = 0; y < encodedHeight; ++y)
        for (int x = 0; x < encodedWidth; ++x)
        {
            const auto straight = expectedAt (x, y);
            auto* pixel = picture.data() + (size_t) y * (size_t) rowPitch + (size_t) x * 4;
            const auto premultiply = [&] (int value) { return (juce::uint8) (value * straight.a / 255); };
            pixel[0] = premultiply (straight.b);
            pixel[1] = premultiply (straight.g);
            pixel[2] = premultiply (straight.r);
            pixel[3] = (juce::uint8) straight.a;
        }
    return picture;
}

// Writes the pictures 1/30 s apart and, as a take does, the audio on a thread of its own from the
// first picture on: 1/30 s of a sine on every track each 1/30 s. (ffmpeg opens its inputs in turn
// and waits for a whole packet of each, so one thread that waits for both could wait for ever.)
// Returns the seconds from the first picture's write to the last one's end: ffmpeg stamps the
// pictures by the clock as they arrive, so on a busy machine the video lasts longer than planned.
double runTake (AlphaVideoEncoder& encoder, const AlphaEncoderConfig& config, int pictures, int rowPitch)
{
    const auto picture = makePicture (rowPitch);
    const auto period = std::chrono::microseconds (1000000 / config.fps);
    std::atomic<bool> audioFailed { false };
    std::thread audioWriter;

    const auto started = std::chrono::steady_clock::now();
    auto due = started;
    for (int i = 0; i < pictures; ++i)
    {
        if (! encoder.writeVideo (picture.data(), rowPitch))
        {
            ADD_FAILURE() << "picture " << i;
            break;
        }
        if (i == 0)
        {
            // The first picture waits for ffmpeg to start.
            due = std::chrono::steady_clock::now();
            audioWriter = std::thread ([&, due]
                                       {
                                           const auto frames = (int) config.sampleRate / config.fps;
                                           std::vector<float> audio ((size_t) frames * 2);
                                           auto next = due;
                                           for (int block = 0; block < pictures; ++block)
                                           {
                                               for (int track = 0; track < countAudioInputs (config); ++track)
                                               {
                                                   for (int f = 0; f < frames; ++f)
                                                       audio[(size_t) f * 2] = audio[(size_t) f * 2 + 1]
                                                           = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * (440.0 + 220.0 * track)
                                                                                      * (double) (block * frames + f) / config.sampleRate);
                                                   if (! encoder.writeAudio (track, audio.data(), frames))
                                                       audioFailed = true;
                                               }
                                               next += period;
                                               std::this_thread::sleep_until (next);
                                           }
                                       });
        }
        if (i == pictures - 1)
            break;
        due += period;
        std::this_thread::sleep_until (due);
    }
    const auto written = std::chrono::steady_clock::now();
    if (audioWriter.joinable())
        audioWriter.join();
    EXPECT_FALSE (audioFailed.load()) << "an audio write failed";
    return std::chrono::duration<double> (written - started).count();
}

Rgba pixelAt (const juce::MemoryBlock& pixels, int x, int y)
{
    const auto* p = static_cast<const juce::uint8*> (pixels.getData()) + ((size_t) y * encodedWidth + (size_t) x) * 4;
    return { p[0], p[1], p[2], p[3] };
}

bool near (const Rgba& got, const Rgba& expected, int tolerance)
{
    return std::abs (got.r - expected.r) <= tolerance && std::abs (got.g - expected.g) <= tolerance
        && std::abs (got.b - expected.b) <= tolerance && std::abs (got.a - expected.a) <= tolerance;
}

std::string show (const Rgba& c)
{
    return juce::String::formatted ("(%d, %d, %d, %d)", c.r, c.g, c.b, c.a).toStdString();
}

class DebianFfmpegTest : public FakeEncodeTest
{
protected:
    AlphaEncoderConfig take (const juce::String& fileName, int codec, bool mp4, int tracks) const
    {
        AlphaEncoderConfig config;
        config.captureWidth = encodedWidth;
        config.captureHeight = encodedHeight;
        config.fps = 30;
        config.codecId = codec;
        config.mp4 = mp4;
        config.trackCount = tracks;
        config.audio = tracks > 0;
        config.outputFile = takes.getChildFile (fileName).getFullPathName();
        return config;
    }

    /** Encodes the pictures; false when a step failed. */
    bool encode (const AlphaEncoderConfig& config, int pictures, int rowPitch = encodedWidth * 4)
    {
        AlphaVideoEncoder encoder (probeFfmpeg ("/usr/bin/ffmpeg"));
        juce::String error;
        if (! encoder.start (config, error))
        {
            ADD_FAILURE() << error;
            return false;
        }
        picturesWrittenSeconds = runTake (encoder, config, pictures, rowPitch);
        return encoder.finish() && ! testing::Test::HasFatalFailure();
    }

    /** The file lasts as long as its pictures' planned time at the least (the audio is timed by
        its samples) and, at the most, as long as their writes took, plus the last picture. */
    void expectLastsAsLongAsTheTake (double fileSeconds, const AlphaEncoderConfig& config, int pictures) const
    {
        const auto planned = (double) pictures / config.fps;
        const auto longest = juce::jmax (planned, picturesWrittenSeconds + 1.0 / config.fps);
        EXPECT_GE (fileSeconds, planned - 0.1);
        EXPECT_LE (fileSeconds, longest + 0.1) << "the pictures' writes took " << picturesWrittenSeconds << " s";
    }

    double picturesWrittenSeconds = 0;
};

} // namespace

TEST_F (DebianFfmpegTest, AlphaTakesKeepTheirAlphaAndTwoAudioTracks)
{
    struct Case
    {
        int codec;
        const char* codecName;
        const char* pixelFormat;
        int tolerance;
    };
    // ffprobe names the 10-bit ProRes 4444 that the take asks for by the decoder's 12-bit format.
    const std::vector<Case> cases { { 2, "qtrle", "argb", 2 }, { 3, "prores", "yuva444p12le", 4 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.codecName);
        const auto config = take ("take-" + juce::String (c.codec) + ".mov", c.codec, false, 2);
        ASSERT_TRUE (encode (config, 90)) << c.codecName;

        const auto file = juce::File (config.outputFile);
        const auto probe = probeFile (file);
        const auto video = streamsOf (probe, "video");
        const auto audio = streamsOf (probe, "audio");
        ASSERT_EQ (video.size(), 1) << c.codecName;
        EXPECT_EQ (video[0]["codec_name"].toString(), c.codecName);
        EXPECT_EQ (video[0]["pix_fmt"].toString(), c.pixelFormat);
        EXPECT_EQ ((int) video[0]["width"], encodedWidth);
        EXPECT_EQ ((int) video[0]["height"], encodedHeight);
        ASSERT_EQ (audio.size(), 2) << c.codecName;
        for (const auto& stream : audio)
        {
            EXPECT_EQ (stream["codec_name"].toString(), "aac");
            EXPECT_EQ (stream["sample_rate"].toString(), "48000");
            EXPECT_EQ ((int) stream["channels"], 2);
        }
        expectLastsAsLongAsTheTake (probe["format"]["duration"].toString().getDoubleValue(), config, 90);

        const auto pixels = decodeFirstPicture (file);
        ASSERT_EQ (pixels.getSize(), (size_t) encodedWidth * encodedHeight * 4) << c.codecName;
        for (const auto& [x, y] : std::vector<std::pair<int, int>> { { 2, 2 }, { 600, 340 }, { 320, 180 }, { 200, 120 }, { 20, 20 } })
            EXPECT_TRUE (near (pixelAt (pixels, x, y), expectedAt (x, y), c.tolerance))
                << c.codecName << " at " << x << ", " << y << ": " << show (pixelAt (pixels, x, y)) << ", expected " << show (expectedAt (x, y));
    }
}

TEST_F (DebianFfmpegTest, Mp4TakesCarryH264AndTwoAacTracks)
{
    const auto config = take ("take.mp4", 0, true, 2);
    ASSERT_TRUE (encode (config, 30));

    const auto probe = probeFile (juce::File (config.outputFile));
    const auto video = streamsOf (probe, "video");
    const auto audio = streamsOf (probe, "audio");
    ASSERT_EQ (video.size(), 1);
    EXPECT_EQ (video[0]["codec_name"].toString(), "h264");
    EXPECT_EQ (video[0]["pix_fmt"].toString(), "yuv420p");
    ASSERT_EQ (audio.size(), 2);
    for (const auto& stream : audio)
        EXPECT_EQ (stream["codec_name"].toString(), "aac");
    expectLastsAsLongAsTheTake (probe["format"]["duration"].toString().getDoubleValue(), config, 30);
}

TEST_F (DebianFfmpegTest, PaddedRowsComeOutAsPackedOnes)
{
    const auto config = take ("padded.mov", 2, false, 0);
    ASSERT_TRUE (encode (config, 10, encodedWidth * 4 + 64));

    const auto pixels = decodeFirstPicture (juce::File (config.outputFile));
    ASSERT_EQ (pixels.getSize(), (size_t) encodedWidth * encodedHeight * 4);
    int wrong = 0;
    for (int y = 0; y < encodedHeight; ++y)
        for (int x = 0; x < encodedWidth; ++x)
            if (! near (pixelAt (pixels, x, y), expectedAt (x, y), 2) && wrong++ < 5)
                ADD_FAILURE() << "at " << x << ", " << y << ": " << show (pixelAt (pixels, x, y)) << ", expected " << show (expectedAt (x, y));
    EXPECT_EQ (wrong, 0);
}

TEST_F (DebianFfmpegTest, ATakeFolderNamedLikeShellWordsGetsTheFileAndNothingElse)
{
    const auto folder = takes.getChildFile ("a \"b\" $(touch x) -y");
    ASSERT_TRUE (folder.createDirectory());
    const auto stray = juce::File::getCurrentWorkingDirectory().getChildFile ("x");
    ASSERT_FALSE (stray.exists());

    auto config = take ("unused.mov", 2, false, 1);
    config.outputFile = folder.getChildFile ("take \"1\" -y.mov").getFullPathName();
    ASSERT_TRUE (encode (config, 10));

    juce::StringArray inFolder, inTakes;
    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        inFolder.add (entry.getFileName());
    for (const auto& entry : takes.findChildFiles (juce::File::findFilesAndDirectories, false))
        inTakes.add (entry.getFileName());
    EXPECT_EQ (inFolder, juce::StringArray { "take \"1\" -y.mov" });
    EXPECT_EQ (inTakes, juce::StringArray { folder.getFileName() });
    EXPECT_GT (juce::File (config.outputFile).getSize(), 0);
    EXPECT_FALSE (stray.exists());
    EXPECT_FALSE (fakes.folder.getChildFile ("x").exists());
}
