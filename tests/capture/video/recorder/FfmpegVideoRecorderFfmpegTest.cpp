#include "tests/capture/video/MediaFileReading.h"
#include "tests/capture/video/recorder/RecorderTestSupport.h"
#include "tests/SavePicture.h"

#include <thread>

// Takes of a window on the display through Debian's ffmpeg, read back by ffprobe and decoded again.
namespace
{
constexpr double takeRate = 48000.0;

float peakOf (const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (auto sample : samples)
        peak = std::max (peak, std::abs (sample));
    return peak;
}

class DebianFfmpegTakes : public RecorderTest
{
protected:
    struct Recorded
    {
        double seconds = 0.0;   // from the first picture written to the stop
        double stopMs = 0.0;    // how long stop took
    };

    /** Runs the take until its first picture is written, then at least that long more, calling
        during every 100 ms; stops it, calls afterStop and waits for its file to be ended. A busy
        machine may stretch the take: the seconds say how long it ran. */
    Recorded record (FfmpegVideoRecorder& recorder, int milliseconds, const std::function<void (int elapsed)>& during = {},
                     const std::function<void()>& afterStop = {})
    {
        const auto finished = calls.finishes.size();
        EXPECT_TRUE (runUntil ([&] { return recorder.getCounters().written.load() > 0; }, 10000)) << "no picture was written";
        const auto from = juce::Time::getMillisecondCounterHiRes();
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 100)
        {
            testsupport::runMessageLoop (100);
            if (during)
                during (elapsed);
        }
        Recorded recorded;
        const auto before = juce::Time::getMillisecondCounterHiRes();
        recorded.seconds = (before - from) / 1000.0;
        recorder.stop();
        recorded.stopMs = juce::Time::getMillisecondCounterHiRes() - before;
        if (afterStop)
            afterStop();
        EXPECT_TRUE (awaitFinishes (finished + 1)) << "the take's end was not called back";
        return recorded;
    }

    /** Expects the file's length of that kind to be the take's: from its first picture to a little
        past the stop, where the finish repeats the last picture. */
    static void expectLastsAsLongAs (const Recorded& recorded, double fileSeconds, double slack)
    {
        EXPECT_GE (fileSeconds, recorded.seconds - slack) << "the take ran " << recorded.seconds << " s";
        EXPECT_LE (fileSeconds, recorded.seconds + 2.0 * slack) << "the take ran " << recorded.seconds << " s";
    }
};

/** Whether the process is there and has not ended: gone or a zombie is ended. */
bool isRunning (int pid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    return stat.isNotEmpty() && ! stat.fromLastOccurrenceOf (")", false, false).trimStart().startsWithChar ('Z');
}
} // namespace

TEST_F (DebianFfmpegTakes, TakesComeOutAtTheirSizeRateAndTracksWithAlphaKept)
{
    struct Case
    {
        const char* name;
        bool alpha;
        int codec, fps, targetHeight;
        const char* codecName;
        const char* pixelFormat;
        int width, height;
        const char* frameRate;
        float peakAbove, peakBelow;
    };
    // ffprobe names the 10-bit ProRes 4444 by its decoder's 12-bit format. MP4 audio goes as
    // 16-bit, clipped at full scale (AAC's coding of the clipped wave overshoots it by up to about
    // a tenth); alpha takes carry the floats as they come.
    const std::vector<Case> cases {
        { "MP4, scaled, window enlarged mid-take", false, 0, 60, 120, "h264", "yuv420p", 160, 120, "60/1", 0.9f, 1.25f },
        { "QuickTime Animation", true, 2, 30, 0, "qtrle", "argb", 320, 240, "30/1", 1.3f, 2.0f },
        { "ProRes 4444", true, 3, 30, 0, "prores", "yuva444p12le", 320, 240, "30/1", 1.3f, 2.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TakeWindow window (320, 240);
        FfmpegVideoRecorder recorder (debianFfmpeg());
        calls = {};

        auto take = settings (c.alpha ? "take.mov" : "take.mp4", c.alpha, c.codec);
        take.fps = c.fps;
        take.targetHeight = c.targetHeight;
        take.trackCount = 2;
        take.sampleRate = takeRate;
        // A second of loud audio held from before the first picture, then 1.5 peaks on track 1 and silence on track 2.
        const auto loud = AudioFeed::sine (0.8f, 300.0, takeRate), clipping = AudioFeed::sine (1.5f, 441.0, takeRate);
        AudioFeed audio (2, takeRate, [clipping] (juce::int64 frame, int channel) { return channel < 2 ? clipping (frame, channel) : 0.0f; },
                         (int) takeRate, loud);

        ASSERT_TRUE (start (recorder, window, take, &audio));
        const auto recorded = record (recorder, 3000, [&] (int elapsed) { if (elapsed == 1000 && ! c.alpha) window.setSize (400, 300); });
        ASSERT_EQ (calls.finishes.size(), 1u);
        EXPECT_TRUE (calls.finishes[0].written);
        EXPECT_FALSE (calls.finishes[0].atSizeLimit);

        const auto probe = probeFile (take.file);
        const auto video = streamsOf (probe, "video");
        const auto sound = streamsOf (probe, "audio");
        ASSERT_EQ (video.size(), 1);
        EXPECT_EQ (video[0]["codec_name"].toString(), c.codecName);
        EXPECT_EQ (video[0]["pix_fmt"].toString(), c.pixelFormat);
        EXPECT_EQ ((int) video[0]["width"], c.width);
        EXPECT_EQ ((int) video[0]["height"], c.height);
        EXPECT_EQ (video[0]["r_frame_rate"].toString(), c.frameRate);
        ASSERT_EQ (sound.size(), 2);
        for (const auto& stream : sound)
        {
            EXPECT_EQ (stream["codec_name"].toString(), "aac");
            EXPECT_EQ ((int) stream["channels"], 2);
        }
        expectLastsAsLongAs (recorded, probe["format"]["duration"].toString().getDoubleValue(), 0.3);

        const auto track1 = decodeAudio (take.file, 0), track2 = decodeAudio (take.file, 1);
        EXPECT_GT (peakOf (track1), c.peakAbove);
        EXPECT_LT (peakOf (track1), c.peakBelow);
        EXPECT_LT (peakOf (track2), 0.05f) << "the audio from before the first picture is not in the file";

        const auto pixels = decodeFirstPicture (take.file);
        testsupport::savePicture (rgbaToImage (pixels, c.width, c.height), juce::String ("video-take-") + c.codecName + ".png");
        if (c.alpha)
        {
            ASSERT_EQ (pixels.getSize(), (size_t) c.width * (size_t) c.height * 4);
            const auto alphaAt = [&] (int x, int y) { return static_cast<const juce::uint8*> (pixels.getData())[((size_t) y * (size_t) c.width + (size_t) x) * 4 + 3]; };
            EXPECT_EQ (alphaAt (c.width - 5, c.height - 5), 0) << "the transparent corner";
            EXPECT_EQ (alphaAt (10, 10), 255);
            EXPECT_EQ (alphaAt (c.width - 5, 10), 255);
        }
        take.file.deleteFile();
    }
}

TEST_F (DebianFfmpegTakes, WithoutAudioFromTheProcessorTheTakeGetsSilenceInStepWithItsPictures)
{
    // As with no audio device running: ffmpeg reads no picture before a packet of every audio input.
    TakeWindow window (320, 240);
    FfmpegVideoRecorder recorder (debianFfmpeg());
    auto take = settings ("take.mp4");

    ASSERT_TRUE (recorder.start (window.handle(), take, [] (float*, int) { return 0; }, calls.onError(), calls.onFinished()));
    const auto recorded = record (recorder, 2000);
    EXPECT_LT (recorded.stopMs, 2000.0);
    ASSERT_EQ (calls.finishes.size(), 1u);
    EXPECT_TRUE (calls.finishes[0].written);
    EXPECT_EQ (recorder.getCounters().failures.load(), 0);

    const auto probe = probeFile (take.file);
    const auto video = streamsOf (probe, "video"), sound = streamsOf (probe, "audio");
    ASSERT_EQ (video.size(), 1);
    ASSERT_EQ (sound.size(), 1);
    expectLastsAsLongAs (recorded, video[0]["duration"].toString().getDoubleValue(), 0.3);
    expectLastsAsLongAs (recorded, sound[0]["duration"].toString().getDoubleValue(), 0.6);
    EXPECT_LT (peakOf (decodeAudio (take.file, 0)), 0.001f);
}

TEST_F (DebianFfmpegTakes, ASizeLimitEndsTheTakeSoonAfterTheFileReachesIt)
{
    TakeWindow window (320, 240, true);
    FfmpegVideoRecorder recorder (debianFfmpeg());
    AudioFeed audio (1, takeRate, AudioFeed::sine (0.5f, 440.0, takeRate));
    auto take = settings ("take.mp4");
    take.videoBitRate = 8000000;
    take.maxBytes = 1000000;

    // A thread notes when the file first holds a megabyte.
    std::atomic<bool> watching { true };
    std::atomic<double> reached { 0.0 };
    std::thread watch ([&]
                       {
                           while (watching && reached.load() == 0.0)
                           {
                               if (take.file.getSize() >= take.maxBytes)
                                   reached = juce::Time::getMillisecondCounterHiRes();
                               juce::Thread::sleep (2);
                           }
                       });

    ASSERT_TRUE (start (recorder, window, take, &audio));
    const auto stopped = runUntil ([&] { return ! recorder.isRecording(); }, 15000);
    const auto stoppedAt = juce::Time::getMillisecondCounterHiRes();
    watching = false;
    watch.join();
    ASSERT_TRUE (stopped) << "the take ran on past its limit";
    ASSERT_GT (reached.load(), 0.0);
    EXPECT_LT (stoppedAt - reached.load(), 300.0);

    ASSERT_TRUE (awaitFinishes (1));
    ASSERT_EQ (calls.finishes.size(), 1u);
    EXPECT_TRUE (calls.finishes[0].written);
    EXPECT_TRUE (calls.finishes[0].atSizeLimit);
    const auto probe = probeFile (take.file);
    ASSERT_EQ (streamsOf (probe, "video").size(), 1);
    EXPECT_GT (probe["format"]["duration"].toString().getDoubleValue(), 0.3);
}

TEST_F (DebianFfmpegTakes, AnEncoderSlowerThanTheTakeEndsAPlayableFileWhileStopReturnsAtOnce)
{
    // Debian's ffmpeg with its pictures slowed to a fraction of real time, as a ProRes take of a
    // large window is on a slow machine: it holds much of the take when its inputs end. It notes
    // its process id.
    const auto slowed = [this] (double speed)
    {
        return fake (dir() + "echo $$ > \"$dir/ffmpeg-pid\"\n"
                     "count=$#\n"
                     "for a in \"$@\"; do\n"
                     "  if [ \"$before\" = \"-vf\" ]; then a=\"$a,realtime=speed=" + juce::String (speed) + "\"; fi\n"
                     "  set -- \"$@\" \"$a\"; before=$a\n"
                     "done\n"
                     "shift $count\n"
                     "exec /usr/bin/ffmpeg \"$@\"");
    };

    struct Case
    {
        const char* name;
        double speed, waitScale;
        bool askedToEnd;
    };
    // The first needs about twice the take's time. The second waits 9 s instead of 30 for an end
    // that would take 40, then 3 s instead of 10 for ffmpeg to end its file when asked.
    const std::vector<Case> cases {
        { "catches up within its time", 0.5, 1.0, false },
        { "asked to end its file early", 0.05, 0.3, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        calls = {};
        const LogWatch log;
        TakeWindow window (320, 240);
        FfmpegVideoRecorder recorder (slowed (c.speed), c.waitScale);
        AudioFeed audio (1, takeRate, AudioFeed::sine (0.5f, 440.0, takeRate));
        const auto take = settings ("take.mov", true, 3);

        ASSERT_TRUE (start (recorder, window, take, &audio));
        const auto recorded = record (recorder, 2000, {}, [this]
                                      {
                                          EXPECT_TRUE (isRunning (noted ("ffmpeg-pid").loadFileAsString().getIntValue()))
                                              << "stop waited for ffmpeg to end the file";
                                      });
        ASSERT_EQ (calls.finishes.size(), 1u);
        EXPECT_TRUE (calls.finishes[0].written);
        EXPECT_EQ (log.newLines().contains ("Alpha video: ffmpeg did not exit within 30 s; terminating."), c.askedToEnd);

        const auto probe = probeFile (take.file);
        const auto video = streamsOf (probe, "video");
        ASSERT_EQ (video.size(), 1);
        EXPECT_EQ (video[0]["codec_name"].toString(), "prores");
        const auto seconds = probe["format"]["duration"].toString().getDoubleValue();
        if (c.askedToEnd)
        {
            // What it had encoded by then at a twentieth of real time.
            EXPECT_GE (seconds, 0.03);
            EXPECT_LE (seconds, 1.5);
        }
        else
        {
            expectLastsAsLongAs (recorded, seconds, 0.3);
        }
        EXPECT_EQ (decodeFirstPicture (take.file).getSize(), (size_t) 320 * 240 * 4) << "a picture decodes";
        take.file.deleteFile();
    }
}

TEST_F (DebianFfmpegTakes, DeletingTheRecorderMidTakeLeavesAReadableFile)
{
    TakeWindow window (320, 240);
    auto recorder = std::make_unique<FfmpegVideoRecorder> (debianFfmpeg());
    AudioFeed audio (1, takeRate, AudioFeed::sine (0.5f, 440.0, takeRate));
    const auto take = settings ("take.mp4");

    ASSERT_TRUE (start (*recorder, window, take, &audio));
    ASSERT_TRUE (runUntil ([&] { return recorder->getCounters().written.load() > 30; }, 10000));
    recorder.reset();
    runPostedMessages();

    EXPECT_TRUE (calls.finishes.empty());
    const auto probe = probeFile (take.file);
    EXPECT_EQ (streamsOf (probe, "video").size(), 1);
    EXPECT_EQ (streamsOf (probe, "audio").size(), 1);
    EXPECT_GT (probe["format"]["duration"].toString().getDoubleValue(), 0.5);
}
