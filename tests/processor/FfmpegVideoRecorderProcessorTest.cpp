/*
 * Makes a standalone processor whose video recorder comes from a factory override, then drives
 * takes through it. Two start failures must each reach the log and the one-time error query. A
 * last take then runs against a fake ffmpeg script that drains both inputs and writes a known
 * word, which is looked for in the finished file.
 */
#include "engine/support/BackEndFactory.h"
#include "processor/Processor.h"
#include "tests/capture/video/recorder/RecorderTestSupport.h"
#include "tests/processor/MakeProcessor.h"

// The recorder as the standalone processor makes and drives it.
namespace
{
class ProcessorTakes : public RecorderTest
{
protected:
    // The factory must be set before the processor is made, so that the processor gets this
    // recorder. The probe is captured by value because the stored lambda outlives this call.
    void useRecorderOf (const FfmpegProbe& probe)
    {
        BackEndFactory<VideoRecorder>::set ([probe]() -> std::unique_ptr<VideoRecorder> { return std::make_unique<FfmpegVideoRecorder> (probe, waitScale); });
        processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
        processor->prepareToPlay (48000.0, 256);
    }

    // The processor goes first, while the factory and the base fixture are still in place.
    void TearDown() override
    {
        processor.reset();
        BackEndFactory<VideoRecorder>::set (nullptr);
        RecorderTest::TearDown();
    }

    std::unique_ptr<AudioPluginAudioProcessor> processor;
};
} // namespace

TEST_F (ProcessorTakes, AStartErrorIsPostedAndLoggedOnceAndTheNextTakeWorks)
{
    struct Case
    {
        const char* name;
        bool ffmpegFound;
        int width, height;
        juce::String text;
    };
    const std::vector<Case> cases {
        { "no ffmpeg", false, 320, 240, "ffmpeg was not found in the ffmpeg folder beside Sonolume, next to Sonolume, or on PATH." },
        { "a window under 2 px", true, 1, 1, "The Sonolume window is too small to capture." },
    };
    const auto good = fake (dir() + "cat \"$in1\" > /dev/null & cat \"$in2\" > /dev/null; wait; echo written > \"$out\"");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        useRecorderOf (c.ffmpegFound ? good : probeFfmpeg ({}));
        TakeWindow window (c.width, c.height);
        const LogWatch log;

        EXPECT_FALSE (processor->takes.startVideoTake (window.handle(), 0));
        runPostedMessages();
        EXPECT_EQ (log.newLinesStartingWith ("Video capture failed: "), juce::StringArray { "Video capture failed: " + c.text });
        juce::String message;
        EXPECT_TRUE (processor->takes.takeVideoError (message));
        EXPECT_EQ (message, c.text);
        EXPECT_FALSE (processor->takes.takeVideoError (message)) << "handed out once";
        EXPECT_FALSE (processor->takes.isAnyTakeRunning());
    }

    // The same recorder records the next take, from a window that can be captured.
    TakeWindow window (320, 240);
    // The processor is the one left by the loop's last case, whose probe found ffmpeg; with the
    // cases in the other order this take could not start.
    ASSERT_TRUE (processor->takes.startVideoTake (window.handle(), 0));
    testsupport::runMessageLoop (300);
    processor->takes.stopVideoTake();
    // The file is complete only once no take is running, so this waits before reading it.
    ASSERT_TRUE (runUntil ([&] { return ! processor->takes.isAnyTakeRunning(); }, 5000));
    EXPECT_EQ (processor->takes.getLastVideoFile().getFileExtension(), ".mp4");
    EXPECT_EQ (processor->takes.getLastVideoFile().loadFileAsString().trim(), "written");
    juce::String message;
    EXPECT_FALSE (processor->takes.takeVideoError (message));
}
