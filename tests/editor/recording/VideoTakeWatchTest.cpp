/*
 * Follows the end of a video take from the recorder's callbacks to the watch's callbacks, its
 * status text and the overlay's toast. The fixture drives the watch by hand: a take starts through
 * the processor, ticks run before and after the stop, and a fake recorder ends it from a thread
 * while the ticking goes on. What the watch calls back is gathered in a single report, which the
 * tests compare as a whole. The last two tests use a complete editor instead, with a fake that
 * finishes directly in its stop handler, and look at the toast's text and its pixels.
 */
#include "editor/bars/RecordOverlay.h"
#include "editor/recording/VideoTakeWatch.h"
#include "tests/SavePicture.h"
#include "tests/editor/EditorHarness.h"
#include "tests/processor/TakesTestSupport.h"

#include <chrono>

// What the editor reports after a video take, whose end arrives from the recorder's thread: the
// part alone over a processor with a fake recorder, then through the editor's heartbeat.
namespace
{
/** How the fake recorder ends a take once it is stopped. */
enum class Ending { written, writtenAtSizeLimit, notWritten, error };

// Whole lists are kept rather than the last value, so a callback that comes twice or in the wrong
// order makes a comparison fail.
struct Report
{
    std::vector<bool> recordingChanges;
    juce::Array<juce::File> saved;
    juce::StringArray statuses;   // text, then "!" when highlighted
};

class VideoTakeReports : public ProcessorWithFakes
{
protected:
    void SetUp() override
    {
        ProcessorWithFakes::SetUp();
        processor->settings.videoSaveDir = folder.getFullPathName();
        watch = std::make_unique<VideoTakeWatch> (*processor, overlay);
        watch->onVideoRecordingChanged = [this] (bool running) { report.recordingChanges.push_back (running); };
        watch->onVideoSaved = [this] (const juce::File& file) { report.saved.add (file); };
        watch->onVideoStatus = [this] (const juce::String& text, bool highlighted)
        {
            report.statuses.add (text + (highlighted ? "!" : ""));
        };
        // This tick runs before there is any take. The tests expect the first recorded change to
        // be true, so an idle tick must not report one.
        tick();
    }

    void TearDown() override
    {
        // The watch goes while the overlay and the processor it was built with still exist.
        watch.reset();
        folder.deleteRecursively();
    }

    /** One heartbeat's steps 17 and 18. */
    void tick()
    {
        watch->followVideoTake();
        watch->showVideoError();
    }

    /** A take that starts, runs a few ticks and is stopped; the recorder's thread ends it 30 ms
        later, while the heartbeat goes on. The file it made. */
    juce::File take (Ending ending)
    {
        // The ending is captured by value because the handler outlives this call. The calls object
        // is captured by reference, so the thread has to be joined before the fake goes away.
        fakes.video->onStop = [ending] (VideoRecorderCalls& calls)
        {
            calls.run ([&calls, ending]
            {
                // With 2 ms between ticks, about 15 of them fall between the stop and the end, so
                // the watch is also polled while the take is stopped but unfinished.
                std::this_thread::sleep_for (std::chrono::milliseconds (30));
                const auto file = calls.starts.back().file;
                // An error calls onError alone. The other endings call onFinished with two flags,
                // written and size limit reached: written gives true, false; writtenAtSizeLimit
                // gives true, true; notWritten gives false, false.
                if (ending == Ending::error)
                    calls.onError ("Could not begin writing the video file.");
                else
                    calls.onFinished (file, ending != Ending::notWritten, ending == Ending::writtenAtSizeLimit);
            });
        };
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this method returns
        // a file.
        EXPECT_TRUE (processor->takes.startVideoTake (window(), 0));
        tick();
        tick();
        processor->takes.stopVideoTake();
        for (int i = 0; i < 2500 && processor->takes.videoRingActive; ++i) // up to 5 s on a loaded machine
        {
            tick();
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        // The loop can leave on the cleared flag before a tick has seen it, so a tick is still
        // due. The second one would bring out an end that is reported twice.
        tick();
        tick();
        fakes.video->joinAll();
        return fakes.video->starts.back().file;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("video-take-watch");
    RecordOverlay overlay;
    std::unique_ptr<VideoTakeWatch> watch;
    Report report;
};
} // namespace

//==============================================================================
TEST_F (VideoTakeReports, ASavedTakeIsReportedOnceAfterItsEnd)
{
    const auto file = take (Ending::written);

    EXPECT_EQ (report.recordingChanges, (std::vector<bool> { true, false }));
    ASSERT_EQ (report.saved.size(), 1);
    EXPECT_EQ (report.saved[0], file);
    EXPECT_TRUE (file.getFileName().endsWith (".mp4")) << file.getFullPathName();
    EXPECT_TRUE (report.statuses.isEmpty());
    EXPECT_TRUE (overlay.getToast().getText().isEmpty());
}

// After a good take, each way a take can end, and whether the end announces a file.
TEST_F (VideoTakeReports, OnlyATakeThatWroteANewFileIsAnnounced)
{
    // The status column holds all statuses joined by "|", with "!" after a highlighted one, so an
    // unexpected second status fails the comparison too.
    struct Case { const char* name; Ending ending; bool announced; const char* status; const char* toast; };
    const Case cases[] = {
        { "written", Ending::written, true, "", "" },
        { "stopped at the size limit", Ending::writtenAtSizeLimit, true, "Stopped at the 1 MB size limit", "Stopped at the 1 MB size limit" },
        { "not written", Ending::notWritten, false, "", "" },
        { "failed", Ending::error, false, "Could not begin writing the video file.!", "" },
        { "written after a failure", Ending::written, true, "", "" },
    };

    processor->settings.videoMaxSizeMB = 1;
    // This take leaves an earlier file behind, which a later take that wrote nothing must not
    // announce.
    take (Ending::written);
    for (const auto& c : cases)
    {
        // Report and toast both start empty for each case. Otherwise the size-limit toast of the
        // second case would still be there when the third expects none.
        report = {};
        overlay.getToast().show ({}, 1);
        const auto file = take (c.ending);

        EXPECT_EQ (report.recordingChanges, (std::vector<bool> { true, false })) << c.name;
        EXPECT_EQ (report.saved.size(), c.announced ? 1 : 0) << c.name;
        if (c.announced && ! report.saved.isEmpty())
        {
            EXPECT_EQ (report.saved[0], file) << c.name;
        }
        EXPECT_EQ (report.statuses.joinIntoString ("|"), c.status) << c.name;
        EXPECT_EQ (overlay.getToast().getText(), c.toast) << c.name;
    }
}

TEST_F (VideoTakeReports, AnErrorIsShownOnceAndKeptForTheOptionsPage)
{
    take (Ending::error);
    EXPECT_EQ (report.statuses, juce::StringArray ("Could not begin writing the video file.!"));
    // The text is kept without the "!", which only the fixture's callback adds.
    EXPECT_EQ (watch->getStatusText(), "Could not begin writing the video file.");
    EXPECT_TRUE (watch->isStatusHighlighted());

    tick();
    EXPECT_EQ (report.statuses.size(), 1) << "the error is taken once";
}

TEST_F (VideoTakeReports, ARefusedStartReportsNothing)
{
    fakes.video->refuseStart = true;
    EXPECT_FALSE (processor->takes.startVideoTake (window(), 0));
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_TRUE (report.recordingChanges.empty());
    EXPECT_TRUE (report.saved.isEmpty());
}

//==============================================================================
// Through the editor: its heartbeat runs the steps, and the size-limit toast is the editor's.
TEST (EditorVideoTake, TheHeartbeatReportsTheEndOfATake)
{
    // Declared before the harness, so the fakes exist when its processor is built and are
    // destroyed after it.
    FakeBackEnds fakes;
    EditorHarness harness (juce::AudioProcessor::wrapperType_Standalone);
    auto& processor = *harness.processor;
    processor.prepareToPlay (48000.0, 256);
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("editor-video-take");
    processor.settings.videoSaveDir = folder.getFullPathName();
    processor.settings.videoMaxSizeMB = 1;
    fakes.video->onStop = [] (VideoRecorderCalls& calls) { calls.onFinished (calls.starts.back().file, true, true); };

    juce::Array<juce::File> saved;
    std::vector<bool> changes;
    auto& watch = harness.editor->videoTake;
    // Only these two callbacks are replaced; onVideoStatus stays as the editor has it.
    watch.onVideoSaved = [&] (const juce::File& file) { saved.add (file); };
    watch.onVideoRecordingChanged = [&] (bool running) { changes.push_back (running); };

    int handle = 0;
    harness.tick();
    ASSERT_TRUE (processor.takes.startVideoTake (&handle, 0));
    harness.tick (3);
    processor.takes.stopVideoTake();
    harness.tick (3);

    EXPECT_EQ (changes, (std::vector<bool> { true, false }));
    ASSERT_EQ (saved.size(), 1);
    EXPECT_EQ (saved[0], fakes.video->starts.back().file);
    EXPECT_EQ (harness.editor->overlays.recordOverlay.getToast().getText(), "Stopped at the 1 MB size limit");
    // The editor has to go before its processor, as JUCE requires, and both go before the folder
    // is deleted.
    harness.editor.reset();
    harness.processor.reset();
    folder.deleteRecursively();
}

TEST (EditorVideoTake, PictureOfTheSizeLimitToast)
{
    for (const auto mode : { 0, 1 })
    {
        FakeBackEnds fakes;
        fakes.video->onStop = [] (VideoRecorderCalls& calls) { calls.onFinished (calls.starts.back().file, true, true); };
        ThemedEditor themed (mode);
        auto& processor = *themed.processor;
        auto& editor = themed.editor;
        // With the timer stopped, the heartbeat runs only where the test calls timerCallback.
        editor.stopTimer();
        processor.prepareToPlay (48000.0, 256);
        const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("editor-video-picture");
        processor.settings.videoSaveDir = folder.getFullPathName();
        // A different limit from the 1 MB used above, which shows that the number in the toast
        // follows the setting.
        processor.settings.videoMaxSizeMB = 250;

        int handle = 0;
        editor.timerCallback();
        ASSERT_TRUE (processor.takes.startVideoTake (&handle, 0));
        editor.timerCallback();
        processor.takes.stopVideoTake();
        editor.timerCallback();

        const auto& toast = editor.overlays.recordOverlay.getToast();
        EXPECT_EQ (toast.getText(), "Stopped at the 250 MB size limit");
        const auto image = canvastest::paintComponent (editor);
        EXPECT_TRUE (testsupport::savePicture (image, "editor-video-size-limit-" + themeName (mode) + ".png"));
        // The toast's bounds are relative to the overlay, while the picture is of the whole
        // editor, so they are converted first.
        const auto area = editor.getLocalArea (&editor.overlays.recordOverlay, toast.getBounds());
        // A point 12 pixels in from the right edge and 5 below the top has the card's colour, so
        // the toast was really painted and does not merely hold the text.
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (area.getRight() - 12, area.getY() + 5), theme().cardBackground, 2));
        folder.deleteRecursively();
    }
    canvastest::resetLook();
}
