#include "tests/capture/video/recorder/RecorderTestSupport.h"

// The recorder's threads against the message thread, with a fake ffmpeg (run under ThreadSanitizer).
namespace
{
// Two audio inputs read; the pictures copied into the output, so that it grows.
const juce::String copiesPictures = "cat \"$in2\" > /dev/null &\n"
                                    "cat \"$in3\" > /dev/null &\n"
                                    "cat \"$in1\" > \"$out\"\n"
                                    "wait\n";
} // namespace

TEST_F (RecorderTest, TakesEndedByStopSizeLimitAndDeletionMeetTheirThreadsCleanly)
{
    TakeWindow window (160, 120);
    auto recorder = std::make_unique<FfmpegVideoRecorder> (fake (copiesPictures), waitScale);
    AudioFeed audio (2, 48000.0, AudioFeed::sine (0.5f, 440.0, 48000.0));
    auto take = settings ("take.mov", true);
    take.trackCount = 2;

    // Stopped, after a spell in which the message thread is busy and the writer repeats the last picture.
    ASSERT_TRUE (start (*recorder, window, take, &audio));
    ASSERT_TRUE (runUntil ([&] { return recorder->getCounters().written.load() >= 3; }, 10000));
    juce::Thread::sleep (500);
    testsupport::runMessageLoop (200);
    recorder->stop();
    ASSERT_TRUE (awaitFinishes (1));
    ASSERT_EQ (calls.finishes.size(), 1u);
    EXPECT_TRUE (calls.finishes[0].written);
    EXPECT_GE (recorder->getCounters().keepAlive.load(), 1);

    // Ended by its size limit, from the size watch's thread.
    take.file = takes.getChildFile ("limited.mov");
    take.maxBytes = 2000000;
    ASSERT_TRUE (start (*recorder, window, take, &audio));
    ASSERT_TRUE (runUntil ([&] { return ! recorder->isRecording(); }, 10000));
    ASSERT_TRUE (awaitFinishes (2));
    ASSERT_EQ (calls.finishes.size(), 2u);
    EXPECT_TRUE (calls.finishes[1].atSizeLimit);

    // Deleted while it runs.
    take.file = takes.getChildFile ("deleted.mov");
    take.maxBytes = 0;
    ASSERT_TRUE (start (*recorder, window, take, &audio));
    testsupport::runMessageLoop (300);
    recorder.reset();
    runPostedMessages();
    EXPECT_EQ (calls.finishes.size(), 2u);

    // Deleted while a stopped take is still ending, which the deletion cuts short.
    recorder = std::make_unique<FfmpegVideoRecorder> (fake (copiesPictures + "sleep 1\n"), waitScale);
    take.file = takes.getChildFile ("ending.mov");
    ASSERT_TRUE (start (*recorder, window, take, &audio));
    ASSERT_TRUE (runUntil ([&] { return recorder->getCounters().written.load() >= 3; }, 10000));
    recorder->stop();
    testsupport::runMessageLoop (50);
    recorder.reset();
    runPostedMessages();
    EXPECT_EQ (calls.finishes.size(), 2u);
}
