/*
 * Runs video takes of a standalone window from start to saved file, with a shell script in
 * ffmpeg's place, and checks what the editor announces. The fixture installs its recorder factory
 * before it builds the editor, then hooks the editor's callbacks so that tests can read the saved
 * files and the copied paths. A take advances only while the helpers alternate heartbeat and
 * message loop, and its end is recognised by videoRingActive going false.
 */
#include "engine/support/BackEndFactory.h"
#include "tests/capture/video/recorder/RecorderTestSupport.h"
#include "tests/editor/WindowedEditor.h"

// Video takes of the standalone window through the recorder and a fake ffmpeg, as the editor's
// heartbeat reports them: Ctrl+R in the video format saves, names and copies an MP4, and a take that
// the encoder fails after a good one announces nothing.
namespace
{
class EditorVideoTakes : public RecorderTest
{
protected:
    void SetUp() override
    {
        RecorderTest::SetUp();
        // Both inputs are drained at the same time, one in the background, because a writer that
        // fills one pipe while the script reads only the other would block. The marker file is
        // looked up at the end of each run, so a test can make the next take fail without
        // installing another recorder.
        const auto probe = fake (dir() + "cat \"$in1\" > /dev/null & cat \"$in2\" > /dev/null; wait\n"
                                         "if [ -e \"$dir/fail\" ]; then exit 1; fi\n"
                                         "echo written > \"$out\"");
        BackEndFactory<VideoRecorder>::set ([probe]() -> std::unique_ptr<VideoRecorder> { return std::make_unique<FfmpegVideoRecorder> (probe, waitScale); });

        windowed = std::make_unique<WindowedEditor>();
        windowed->attachAndSettle();
        auto& processor = windowed->processor();
        processor.prepareToPlay (48000.0, 256);
        processor.settings.videoSaveDir = takes.getFullPathName();

        auto& watch = windowed->editor().videoTake;
        // The capture copies the editor's own handler before the assignment replaces it. Calling
        // that copy keeps the editor's reaction to a saved file alive while the test takes its
        // note.
        watch.onVideoSaved = [this, editorSaved = watch.onVideoSaved] (const juce::File& file)
        {
            saved.add (file);
            editorSaved (file);
        };
        windowed->editor().recording.copyFilesToClipboard = [this] (const juce::StringArray& paths)
        {
            copied.add (paths.joinIntoString ("|"));
            return true;
        };
        watch.onVideoStatus = [this] (const juce::String& text, bool) { statuses.add (text); };
    }

    void TearDown() override
    {
        // The editor goes first, while the factory and the base fixture are still in place.
        // Passing nullptr then takes out the factory, which would otherwise stay set for later
        // tests.
        windowed.reset();
        BackEndFactory<VideoRecorder>::set (nullptr);
        RecorderTest::TearDown();
    }

    /** The heartbeat and the message loop for that long. */
    void run (int milliseconds)
    {
        // Whole steps of 16 ms, rounded up: run (400) makes 25 rounds, and run (50) makes 4, which
        // is 64 ms.
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 16)
        {
            windowed->harness.tick();
            testsupport::runMessageLoop (16);
        }
    }

    /** A take of 0.4 s of the window, until its end is reported. */
    void take()
    {
        // A failed ASSERT returns from this helper only, so the calling test goes on to its own
        // checks.
        ASSERT_TRUE (windowed->editor().window.startVideoTake());
        run (400);
        windowed->processor().takes.stopVideoTake();
        waitForTheEnd();
    }

    void waitForTheEnd()
    {
        auto& processorTakes = windowed->processor().takes;
        // At most 300 rounds, about 4.8 s, so a take that never ends fails the assertion below and
        // does not hang the test.
        for (int i = 0; i < 300 && processorTakes.videoRingActive; ++i)
            run (16);
        ASSERT_FALSE (processorTakes.videoRingActive.load());
        // A few more heartbeats after the ring has gone idle, so that the editor has reported the
        // result before a test reads it.
        run (50);
    }

    std::unique_ptr<WindowedEditor> windowed;
    juce::Array<juce::File> saved;
    juce::StringArray statuses;
    juce::StringArray copied;
};
} // namespace

TEST_F (EditorVideoTakes, AnEncoderThatFailsAfterAGoodTakeAnnouncesNothing)
{
    take();
    ASSERT_EQ (saved.size(), 1);
    EXPECT_EQ (saved[0].getFileExtension(), ".mp4");
    EXPECT_EQ (saved[0].loadFileAsString().trim(), "written");

    // From here on the script exits with 1 and writes nothing. The first take's file is still the
    // last video known, which is the one that could wrongly be announced again.
    noted ("fail").create();
    take();
    EXPECT_EQ (saved.size(), 1) << "the good take's file is not announced again";
    EXPECT_EQ (windowed->processor().takes.getLastVideoFile(), saved[0]);
}

TEST_F (EditorVideoTakes, CtrlRTwiceInTheVideoFormatSavesAnMp4ThatIsNamedAndCopied)
{
    auto& editor = windowed->editor();
    // Format 1 is video in a standalone window; the plug-in records WAV for the same value.
    windowed->processor().settings.recordFormat = 1;
    const juce::KeyPress ctrlR ('r', juce::ModifierKeys::commandModifier, 0);

    ASSERT_TRUE (editor.keyPressed (ctrlR));
    ASSERT_TRUE (windowed->processor().takes.videoRingActive.load());
    run (400);
    ASSERT_TRUE (editor.keyPressed (ctrlR));
    waitForTheEnd();

    ASSERT_EQ (saved.size(), 1);
    EXPECT_EQ (saved[0].getFileExtension(), ".mp4");
    EXPECT_TRUE (editor.getStatusBar().getSavedNotice().startsWith ("Saved to " + saved[0].getFullPathName()))
        << editor.getStatusBar().getSavedNotice();
    // Each copy adds one entry with its paths joined by "|", so equality with a one-entry array
    // proves both a single call and a single path.
    EXPECT_EQ (copied, juce::StringArray (saved[0].getFullPathName()));
    EXPECT_EQ (editor.overlays.recordOverlay.getToast().getText(), "Video copied to clipboard");
    EXPECT_EQ (editor.options.panel.getMirrors().videoSavedFile, saved[0]);
    EXPECT_FALSE (editor.options.panel.getMirrors().savedClip.has_value()) << "a video is not named as a clip";
}
