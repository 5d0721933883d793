/*
 * Drives the editor's recording actions and compares what each one leaves behind: files on disk,
 * log lines, the status bar's notice, the toast, the clipboard and the options panel. The fixture
 * feeds audio straight into processBlock and replaces the clipboard call with one that notes the
 * paths and gives the answer a test chooses. WAV takes and clips are closed on other threads, so a
 * test stops the recording, waits for the closing and reads the announcement after a tick; a MIDI
 * take is saved and announced within the stopping call. Disk trouble is produced with a file size
 * limit, with syncs that are held or refused, and with folders that cannot be written.
 */
#include "canvas/kit/look/Theme.h"
#include "engine/support/Log.h"
#include "options/pages/audioRecording/AudioRecordingPage.h"
#include "tests/AwaitMessages.h"
#include "tests/FileFaults.h"
#include "tests/SavePicture.h"
#include "tests/Xmllint.h"
#include "tests/capture/takes/HeldStemFile.h"
#include "tests/capture/takes/TakeFileReaders.h"
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>

// The editor's recording actions: takes of each record format started and stopped, what a saved
// recording shows and copies, the record-format choice, the slow-toggle log line, Ctrl+R and the
// focus-mode badge.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockFrames = 256;

class RecordingBindingTest : public ::testing::Test
{
protected:
    // The wrapper type is a parameter because the harness needs it in the initialiser list, before
    // any body runs. Tests that need a standalone window pass it through a derived fixture.
    explicit RecordingBindingTest (juce::AudioProcessor::WrapperType wrapper = juce::AudioProcessor::wrapperType_VST3)
        : harness (wrapper)
    {
        // Deleting first gives each test an empty folder, even if an earlier one left recordings
        // there or a plain file at the same path.
        folder.deleteRecursively();
        folder.createDirectory();
        processor().prepareToPlay (rate, blockFrames);
        processor().takes.recorder->setFolder (folder);
        binding().copyFilesToClipboard = [this] (const juce::StringArray& paths)
        {
            copied.push_back (paths);
            // The editor takes this answer as the success of the copy. With false it logs a
            // failure and shows no toast.
            return clipboardWorks;
        };
    }

    AudioPluginAudioProcessor& processor() { return *harness.processor; }
    AudioPluginAudioProcessorEditor& editor() { return *harness.editor; }
    RecordingBinding& binding() { return editor().recording; }
    StatusBar& bar() { return editor().getStatusBar(); }
    Toast& toast() { return editor().overlays.recordOverlay.getToast(); }
    /** Ends the notice and the toast, and forgets what was copied. */
    void forgetAnnouncements()
    {
        copied.clear();
        // Calling the timer's callback by hand ends the notice at once, without waiting for its
        // time to run out.
        bar().timerCallback();
        toast().setVisible (false);
    }

    AudioRecordingPage& audioPage()
    {
        return *dynamic_cast<AudioRecordingPage*> (editor().options.panel.getPage (AudioRecordingPage::pageIndex));
    }

    /** Blocks of a 1 kHz sine at half scale as the block's input. */
    void play (int blocks)
    {
        juce::AudioBuffer<float> audio (2, blockFrames);
        juce::MidiBuffer midi;
        for (int block = 0; block < blocks; ++block)
        {
            // The phase comes from played, which runs on across blocks and calls, so the sine has
            // no jump where two calls meet. One period is 48 frames, as 48000 / 1000 = 48.
            for (int i = 0; i < blockFrames; ++i)
                audio.setSample (0, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) (played + i) / rate));
            // Both channels carry the same signal. The buffer is filled anew in every round
            // because processBlock works in place and may leave its output there.
            audio.copyFrom (1, 0, audio, 0, 0, blockFrames);
            midi.clear();
            processor().processBlock (audio, midi);
            played += blockFrames;
        }
    }

    void playNote()
    {
        juce::AudioBuffer<float> audio (2, blockFrames);
        audio.clear();
        juce::MidiBuffer midi;
        // Both events lie inside the 256 frames of the block, at 10 and 200, so a single
        // processBlock delivers a whole note.
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 200);
        processor().processBlock (audio, midi);
    }

    /** Files that exist, made by the test. */
    juce::Array<juce::File> makeFiles (int count)
    {
        juce::Array<juce::File> files;
        for (int i = 0; i < count; ++i)
        {
            // One letter of text is enough for code that looks at names and existence. These files
            // are not audio and cannot be given to the sox readers.
            files.add (folder.getChildFile ("stem " + juce::String (i + 1) + ".wav"));
            files.getReference (i).replaceWithText ("x");
        }
        return files;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Binding Takes");
    EditorHarness harness;
    std::vector<juce::StringArray> copied;
    bool clipboardWorks = true;
    juce::int64 played = 0;
};

class StandaloneRecordingBindingTest : public RecordingBindingTest
{
protected:
    // The argument is evaluated before the base fixture is built, so the display is prepared by
    // the time the standalone editor comes up.
    StandaloneRecordingBindingTest() : RecordingBindingTest (withDisplayForWindows()) {}

    /** Focus mode puts its way out on the desktop as a window of its own. */
    static juce::AudioProcessor::WrapperType withDisplayForWindows()
    {
        testsupport::prepareDisplayForWindows();
        return juce::AudioProcessor::wrapperType_Standalone;
    }
};
} // namespace

//==============================================================================
TEST_F (RecordingBindingTest, AWavTakeStartsStopsAndIsAnnouncedAndCopied)
{
    // In these tests format 0 is WAV, 1 is video and 2 is MIDI.
    processor().settings.recordFormat = 0;
    binding().toggleRecording();
    ASSERT_TRUE (processor().takes.recorder->takeRunning);
    EXPECT_TRUE (bar().getRecordControl().isRecording());

    play (200);
    binding().toggleRecording();
    EXPECT_FALSE (processor().takes.isAnyTakeRunning());
    EXPECT_FALSE (bar().getRecordControl().isRecording());
    // The toggle has ended the take, but its files are closed on another thread. The notice, the
    // toast and the copy come with a tick after that, so nothing about the saved files may be
    // checked earlier.
    ASSERT_TRUE (harness.tickOnceClosed());

    const auto files = processor().takes.recorder->getLastSavedFiles();
    ASSERT_FALSE (files.isEmpty());
    const auto reading = takereaders::soxi (files.getFirst());
    EXPECT_EQ (reading.channels, 2);
    EXPECT_EQ (reading.sampleRate, rate);
    EXPECT_GT (reading.frames, 0);

    EXPECT_TRUE (bar().getSavedNotice().startsWith ("Saved to " + files.getFirst().getFullPathName()));
    ASSERT_EQ (copied.size(), 1u);
    EXPECT_EQ (copied[0][0], files.getFirst().getFullPathName());
    EXPECT_TRUE (toast().isVisible());
    EXPECT_EQ (toast().getText(), files.size() > 1 ? "Audio copied to clipboard (" + juce::String (files.size()) + " stems)"
                                                   : juce::String ("Audio copied to clipboard"));
}

TEST_F (RecordingBindingTest, ASavedRecordingShowsItsExistingFilesAndCopiesThem)
{
    struct Case { const char* name; int existing; int deleted; int kind; bool copyOn; bool clipboardWorks;
                  const char* toast; const char* noticeEnd; size_t copies; };
    const Case cases[] {
        { "three stems",          3, 0, 0, true,  true,  "Audio copied to clipboard (3 stems)", " +2 stems", 1 },
        { "one MIDI take",        1, 0, 2, true,  true,  "MIDI copied to clipboard", ".wav", 1 },
        { "a video",              1, 0, 1, true,  true,  "Video copied to clipboard", ".wav", 1 },
        { "a deleted stem",       2, 1, 0, true,  true,  "Audio copied to clipboard (2 stems)", " +1 stems", 1 },
        { "copying off",          3, 0, 0, false, true,  "", " +2 stems", 0 },
        { "the clipboard fails",  2, 0, 0, true,  false, "", " +1 stems", 1 },
        { "every file deleted",   0, 2, 0, true,  true,  "", "", 0 },
    };

    for (const auto& c : cases)
    {
        copied.clear();
        bar().timerCallback();   // ends the last notice
        editor().overlays.recordOverlay.getToast().setVisible (false);
        folder.deleteRecursively();
        folder.createDirectory();

        // The files to delete are the first in the list. For "a deleted stem", files[0] goes and
        // files[1] and files[2] stay, so the editor has to skip the missing one, name the next and
        // count only one more stem.
        auto files = makeFiles (c.existing + c.deleted);
        for (int i = 0; i < c.deleted; ++i)
            files.getReference (i).deleteFile();
        processor().settings.copyRecordingToClipboard = c.copyOn;
        clipboardWorks = c.clipboardWorks;
        const LogWatcher log;

        binding().showSavedRecording (files, c.kind);

        // This counts the attempts, not the successes: when the clipboard fails the call was still
        // made, so that row expects 1 copy and no toast.
        EXPECT_EQ (copied.size(), c.copies) << c.name;
        if (! copied.empty())
        {
            EXPECT_EQ (copied[0].size(), c.existing) << c.name << ": only the files that exist";
        }
        EXPECT_EQ (toast().isVisible() ? toast().getText() : juce::String(), juce::String (c.toast)) << c.name;
        // An empty ending matches any text, so the row without a surviving file needs the stricter
        // check that follows.
        EXPECT_TRUE (bar().getSavedNotice().endsWith (c.noticeEnd)) << c.name << ": " << bar().getSavedNotice();
        if (c.existing == 0)
        {
            EXPECT_TRUE (bar().getSavedNotice().isEmpty()) << c.name;
        }
        // The index c.deleted is the first file that still exists. With every file deleted it lies
        // past the end, where juce::Array returns a default File with an empty path; the text
        // searched for is then just the start of the line, and none may be there.
        EXPECT_EQ (log.count ("Clipboard: failed to copy " + files[c.deleted].getFullPathName()), c.clipboardWorks ? 0 : 1) << c.name;
    }
}

// A disk that cannot take the recording whole: a file size limit on this process cuts every file
// at 64 KB, as a full disk would. Takes of 200 blocks (400 KB) and clips of 2 s pass it.
TEST_F (RecordingBindingTest, ARecordingCutShortIsAnnouncedIncompleteAndNeitherSavedNorCopied)
{
    constexpr rlim_t limit = 65536;
    auto& recorder = *processor().takes.recorder;
    auto& panel = editor().options.panel;
    auto& clipButton = audioPage().capture.clipButton;

    struct Case
    {
        const char* name;
        bool clip;
        std::function<void()> record;
    };
    const Case cases[] {
        { "a take by Ctrl+R", false, [&] { binding().toggleRecording(); play (200); binding().toggleRecording(); } },
        { "a take by the options window's button", false,
          [&] { panel.onToggleAudioRecording(); play (200); panel.onToggleAudioRecording(); } },
        { "a clip by the bar's Grab", true, [&] { play (400); bar().getGrabButton().onClick(); } },
        { "a clip by the options window's Grab", true, [&] { play (400); clipButton.onSaved (clipButton.onGrab()); } },
        // a drag asks for the files alone
        { "a clip dragged from the bar's Grab", true, [&] { play (400); bar().getGrabButton().getFiles(); } },
        { "a clip dragged from the options window's Grab", true, [&] { play (400); clipButton.onGrab(); } },
    };
    // Gives an empty File as long as nothing has been labelled, so the first case can also compare
    // before and after.
    const auto savedClipFile = [&]
    {
        const auto& saved = panel.getMirrors().savedClip;
        return saved.has_value() ? saved->file : juce::File();
    };

    processor().settings.recordFormat = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        forgetAnnouncements();
        // the limit holds for the log as well, which starts afresh below it
        getLogFile().deleteFile();
        const LogWatcher log;
        const auto clipBefore = savedClipFile();
        {
            // the last writes, the header and the sync go on the closer, still under the limit
            const filefaults::FileSizeCap cap (limit);
            c.record();
            ASSERT_TRUE (recorder.waitUntilClosed (60000));
        }
        EXPECT_FALSE (processor().takes.isAnyTakeRunning());
        // The recording closed without a tick, so the announcement is still due. This one tick has
        // to bring the toast, the notice and the label, and by then the size limit has been
        // lifted.
        harness.tick();

        const auto result = recorder.getLastResult();
        const auto& cut = result.notWritten;
        // notWritten stays an empty File when every stem was written, so this shows that the limit
        // really struck before the wording is checked.
        ASSERT_NE (cut, juce::File()) << log.newText();
        EXPECT_EQ (log.count ((c.clip ? "WAV clip: could not write " : "WAV take: could not write ") + cut.getFullPathName() + " (File too large)"), 1)
            << log.newText();

        EXPECT_TRUE (toast().isVisible());
        EXPECT_EQ (toast().getText(), juce::String (c.clip ? "Audio clip not saved" : "Audio take incomplete")
                                          + ": could not write \"" + cut.getFileName() + "\" (File too large)");
        // Nothing of the cut clip is left to point to, so the status bar stays empty and the toast
        // alone tells of it. A take keeps its shortened file, which the notice names.
        EXPECT_EQ (bar().getSavedNotice(), c.clip ? juce::String() : "Take incomplete: " + cut.getFullPathName() + " could not be written in full");
        EXPECT_TRUE (copied.empty()) << "nothing cut short goes to the clipboard";
        // the options window reads it as the status bar does
        const auto& label = audioPage().capture.clipResultLabel.getText();
        EXPECT_TRUE (label.startsWith (c.clip ? "Clip not saved: " : "Take incomplete: ")) << label;
        EXPECT_TRUE (label.contains (cut.getFileName())) << label;
        EXPECT_FALSE (label.startsWith ("Saved to")) << label;
        if (! c.clip)
        {
            EXPECT_NE (savedClipFile(), clipBefore) << "the take's stems are its own";
        }

        // a take keeps what reached the disk, and sox reads it to its end
        EXPECT_EQ (cut.existsAsFile(), ! c.clip);
        if (! c.clip)
        {
            const auto frames = takereaders::soxi (cut).frames;
            // A frame takes 8 bytes, two channels of 4: the 200 blocks hold 51200 frames, or about
            // 400 KB. With 1024 bytes allowed for what is not audio, (65536 - 1024) / 8 = 8064
            // frames must at least have survived.
            EXPECT_GT (frames, ((juce::int64) limit - 1024) / 8);
            EXPECT_EQ (takereaders::soxFramesRead (cut), frames);
        }
    }
}

// The writer thread is held inside its first write while 300 more blocks arrive: 255 of them
// still fit, 45 (240 ms at 48 kHz) do not.
TEST_F (RecordingBindingTest, ATakeWithGapsIsSavedSayingHowMuchWasDropped)
{
    heldstems::WriterHold hold (1);
    hold.install (*processor().takes.recorder);
    const LogWatcher log;
    processor().settings.recordFormat = 0;

    binding().toggleRecording();
    play (1);
    // How many of the next blocks fit is settled only once the writer is known to be stuck in its
    // first write. Without this wait the count would depend on the timing of the threads.
    ASSERT_TRUE (hold.awaitHolding());
    play (300);
    hold.release();
    binding().toggleRecording();
    ASSERT_TRUE (harness.tickOnceClosed());

    const auto files = processor().takes.recorder->getLastSavedFiles();
    ASSERT_FALSE (files.isEmpty());
    // Of the 301 blocks played, the held one and the 255 that fit are written, which makes 256
    // blocks of 256 frames in each stem. The other 45 are 45 * 256 = 11520 frames, or 240 ms at 48
    // kHz, the figure in the log line and the notice.
    for (const auto& file : files)
        EXPECT_EQ (takereaders::soxi (file).frames, 256 * 256) << file.getFileName();
    EXPECT_EQ (log.count ("WAV take: dropped 240 ms of audio (the disk was too slow)"), 1) << log.newText();
    const auto stems = files.size() > 1 ? " +" + juce::String (files.size() - 1) + " stems" : juce::String();
    EXPECT_EQ (bar().getSavedNotice(), "Saved to " + files.getFirst().getFullPathName() + stems + ", with gaps: 240 ms dropped");
    ASSERT_EQ (copied.size(), 1u) << "the take is saved, gaps and all";
    EXPECT_EQ (copied[0][0], files.getFirst().getFullPathName());
}

// A disk that takes every write and refuses a stem only as it is synced, as a full network disk or
// a quota may: told as a stem that could not be written, in the log, the status bar, a toast and
// the options window, and neither copied nor labelled saved. The clip has two stems, the second
// refused: its first stays.
TEST_F (RecordingBindingTest, AStemWhoseSyncFailsIsAnnouncedAsOneThatCouldNotBeWritten)
{
    processor().routing.audioBridge.setTrackMask (0, 0b01);
    processor().routing.audioBridge.setTrackMask (1, 0b10);
    processor().routing.audioBridge.setEnabled (1, true);
    processor().applyRecordTracks();
    // The table below relies on there being two stems: its failing syncs 1 and 2 stand for the
    // first and the second of them.
    ASSERT_EQ (processor().routing.getRoutedTrackCount(), 2);

    auto& panel = editor().options.panel;
    auto& clipButton = audioPage().capture.clipButton;
    struct Case
    {
        const char* name;
        bool clip;
        int failingSync;
        std::function<void()> record;
        const char *notice, *toast;
    };
    const Case cases[] {
        { "a take by Ctrl+R, its first stem refused", false, 1, [&] { binding().toggleRecording(); play (200); binding().toggleRecording(); },
          "Take incomplete: ", "Audio take incomplete" },
        { "a clip by the options window's Grab, its second stem refused", true, 2,
          [&] { play (400); clipButton.onSaved (clipButton.onGrab()); }, "Clip incomplete: ", "Audio clip incomplete" },
    };

    processor().settings.recordFormat = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        forgetAnnouncements();
        // A new seam for each case, so the count of syncs starts at 1 again and failingSync picks
        // the intended stem.
        heldstems::SyncSeam seam;
        seam.fail (c.failingSync, ENOSPC);
        seam.install (*processor().takes.recorder);
        const LogWatcher log;

        c.record();
        ASSERT_TRUE (harness.tickOnceClosed());

        const auto result = processor().takes.recorder->getLastResult();
        const auto& cut = result.notWritten;
        ASSERT_NE (cut, juce::File());
        // Both stems are synced even when the first is refused, so one failure does not keep the
        // other from being finished.
        ASSERT_EQ (seam.synced().size(), 2);
        // failingSync counts from 1 and the list of synced names from 0, hence the - 1.
        EXPECT_EQ (cut.getFileName(), seam.synced()[c.failingSync - 1]);
        EXPECT_EQ (log.count ((c.clip ? "WAV clip: could not write " : "WAV take: could not write ") + cut.getFullPathName()
                              + " (No space left on device)"),
                   1)
            << log.newText();
        // The wording follows what is left on the disk: a take keeps the refused stem, so it was
        // not written "in full", while a clip drops the file altogether.
        EXPECT_EQ (bar().getSavedNotice(), c.notice + cut.getFullPathName() + (c.clip ? " could not be written" : " could not be written in full"));
        EXPECT_EQ (toast().getText(), juce::String (c.toast) + ": could not write \"" + cut.getFileName() + "\" (No space left on device)");
        EXPECT_TRUE (copied.empty());

        const auto& label = audioPage().capture.clipResultLabel.getText();
        EXPECT_TRUE (label.startsWith (c.notice)) << label;
        EXPECT_TRUE (label.contains (cut.getFileName())) << label;
        ASSERT_TRUE (panel.getMirrors().savedClip.has_value());
        EXPECT_EQ (panel.getMirrors().savedClip->notWritten, cut);
        EXPECT_EQ (panel.getMirrors().savedClip->file, result.files.getFirst());
        EXPECT_EQ (cut.existsAsFile(), ! c.clip) << "a take keeps the stem, a clip leaves no file of it";
    }
}

// A sync that takes seconds on a slow disk, held by the test: Ctrl+R's stop returns while it
// holds, the message loop goes on meanwhile (a message posted after the stop arrives, the
// heartbeat ticks), and the take is announced only once the sync answered. A stop that waited for
// the sync would be let go after 30 s, too late.
TEST_F (RecordingBindingTest, TheWindowKeepsAnsweringWhileATakesSyncIsSlow)
{
    heldstems::SyncSeam seam;
    seam.install (*processor().takes.recorder);
    processor().settings.recordFormat = 0;
    const juce::KeyPress ctrlR ('r', juce::ModifierKeys::commandModifier, 0);
    ASSERT_TRUE (editor().keyPressed (ctrlR));
    play (100);

    // Armed only now, after the take has begun and before it is stopped, so the sync it catches is
    // the one that closes this take.
    seam.holdNext();
    editor().keyPressed (ctrlR);
    // Read before awaitHolding, so that time spent waiting there cannot be mistaken for a stop
    // that waited. Had the stop itself blocked on the sync, it would have come back only after the
    // hold had been let go, and this would be false.
    const auto returnedWhileHeld = ! seam.wasReleased();
    ASSERT_TRUE (seam.awaitHolding());
    EXPECT_TRUE (returnedWhileHeld) << "the stop waited for the sync";
    EXPECT_FALSE (bar().getRecordControl().isRecording());

    bool delivered = false;
    juce::MessageManager::callAsync ([&delivered] { delivered = true; });
    EXPECT_TRUE (testsupport::await ([&] { return delivered; }, 20000));
    harness.tick (3);
    EXPECT_FALSE (seam.wasReleased()) << "all this while the sync held";
    EXPECT_TRUE (bar().getSavedNotice().isEmpty()) << "announced before the sync answered";
    EXPECT_TRUE (copied.empty());

    seam.release();
    ASSERT_TRUE (harness.tickOnceClosed());
    const auto files = processor().takes.recorder->getLastSavedFiles();
    ASSERT_FALSE (files.isEmpty());
    EXPECT_TRUE (bar().getSavedNotice().startsWith ("Saved to " + files.getFirst().getFullPathName()));
    EXPECT_EQ (copied.size(), 1u);
}

// A clicked clip whose sync is slow, held by the test, and a take stopped after it that closes
// at once: the take is announced first, and the clip still once its sync answered.
TEST_F (RecordingBindingTest, AClickedClipClosedAfterALaterTakeIsStillAnnounced)
{
    heldstems::SyncSeam seam;
    seam.install (*processor().takes.recorder);
    processor().settings.recordFormat = 0;
    // Holds one sync only, the clip's, which is the next to come. The sync of the later take
    // passes, and so the take can close while the clip is still waiting.
    seam.holdNext();
    play (400);
    bar().getGrabButton().onClick();
    ASSERT_TRUE (seam.awaitHolding());
    // The clip has not been announced yet, so its file name is taken from the seam, which has
    // already seen the sync arrive.
    const auto clip = folder.getChildFile (seam.synced()[0]);

    binding().toggleRecording();
    play (100);
    binding().toggleRecording();
    // The clip is still held, so the test ticks until a notice appears and does not wait for every
    // recording to be closed.
    ASSERT_TRUE (testsupport::await ([this] { harness.tick(); return bar().getSavedNotice().isNotEmpty(); }, 60000));
    EXPECT_FALSE (seam.wasReleased());
    // The start of the file name tells the take from the clip, whose own path is checked after the
    // release.
    EXPECT_TRUE (bar().getSavedNotice().startsWith ("Saved to " + folder.getChildFile ("Sonolume Recording").getFullPathName()))
        << bar().getSavedNotice();

    forgetAnnouncements();
    seam.release();
    ASSERT_TRUE (harness.tickOnceClosed());
    EXPECT_TRUE (bar().getSavedNotice().startsWith ("Saved to " + clip.getFullPathName())) << bar().getSavedNotice();
}

// What the notice, the toast and the clipboard make of ends that the recordings above do not
// reach: a clip with one of its stems saved, gaps in a take of several stems, a take during which
// the sound stopped (its server went away).
TEST_F (RecordingBindingTest, AnAudioResultIsAnnouncedByWhatReachedTheDisk)
{
    const auto files = makeFiles (3);
    const auto gone = folder.getChildFile ("gone.wav");
    struct Case
    {
        const char* name;
        AudioRecorder::SaveResult result;
        juce::String notice, toast;
        bool copied;
    };
    // The results are filled in by position: files, notWritten, reason, droppedMs and whether it
    // is a clip. In the last two rows the final numbers are the seconds held and the seconds the
    // take ran. 2.03 of 9.0 s is told as "2.0 s of 9.0 s", while 8.2 of 9.0 s lacks only 0.8 s and
    // is announced like a whole take.
    const Case cases[] {
        { "a clip with a stem saved", { { files[0] }, gone, "No space left on device", 0, true },
          "Clip incomplete: " + gone.getFullPathName() + " could not be written",
          "Audio clip incomplete: could not write \"gone.wav\" (No space left on device)", false },
        { "a take of three stems with gaps", { files, {}, {}, 1500, false },
          "Saved to " + files[0].getFullPathName() + " +2 stems, with gaps: 1500 ms dropped", "Audio copied to clipboard (3 stems)", true },
        { "a take during which the sound stopped", { { files[0] }, {}, {}, 0, false, 4, 2.03, 9.0 },
          "Saved to " + files[0].getFullPathName() + ", the sound stopped: 2.0 s of 9.0 s",
          "Audio take: the sound stopped while it ran -- it holds 2.0 s of 9.0 s", true },
        { "a take that lost less than a second", { { files[0] }, {}, {}, 0, false, 5, 8.2, 9.0 },
          "Saved to " + files[0].getFullPathName(), "Audio copied to clipboard", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Only the list of copies is cleared between the cases. The notice and the toast of the
        // last one are left standing, so each result has to replace both.
        copied.clear();
        binding().showAudioResult (c.result);
        EXPECT_EQ (bar().getSavedNotice(), c.notice);
        EXPECT_EQ (toast().getText(), c.toast);
        EXPECT_EQ (copied.size(), c.copied ? 1u : 0u);
    }
}

TEST_F (RecordingBindingTest, ThePlugInRecordsWavWhenVideoIsChosen)
{
    // The plug-in falls back to WAV when it records, so the WAV recorder runs and the video ring
    // stays idle.
    processor().settings.recordFormat = 1;
    binding().toggleRecording();
    EXPECT_TRUE (processor().takes.recorder->takeRunning);
    EXPECT_FALSE (processor().takes.videoRingActive);
    binding().toggleRecording();
    EXPECT_FALSE (processor().takes.isAnyTakeRunning());
}

TEST_F (RecordingBindingTest, ARefusedTakeLeavesEveryControlIdleAndShowsNothing)
{
    // No folder can be created under /proc, not even by root, so the start is refused whatever
    // rights the tests run with.
    processor().takes.recorder->setFolder (juce::File ("/proc/no such folder"));
    binding().toggleRecording();
    EXPECT_FALSE (processor().takes.isAnyTakeRunning());
    EXPECT_FALSE (bar().getRecordControl().isRecording());
    EXPECT_FALSE (toast().isVisible());
    EXPECT_TRUE (copied.empty());
}

TEST_F (RecordingBindingTest, ASlowToggleIsLoggedWithItsTimeAndFormat)
{
    struct Case { double elapsedMs; bool logged; };
    for (const auto c : { Case { 63.5, true }, Case { 50.0, false }, Case { 50.1, true } })
    {
        double now = 1000.0;
        // Each reading moves the clock on by elapsedMs, so two readings around a toggle differ by
        // that amount: 1000.0 and then 1063.5 in the first case. The cases at 50.0 and 50.1 show
        // that exactly 50 ms is not yet logged. Start and stop are timed separately, which makes
        // two lines.
        editor().clock.highResolutionMs = [&now, c]
        {
            const auto reading = now;
            now += c.elapsedMs;
            return reading;
        };
        processor().settings.recordFormat = 1;   // the plug-in records WAV, the line names format 1
        const LogWatcher log;
        binding().toggleRecording();
        binding().toggleRecording();
        EXPECT_EQ (log.count ("toggleRecording BLOCKED the message thread for " + juce::String (c.elapsedMs, 1) + " ms (format 1)"),
                   c.logged ? 2 : 0) << c.elapsedMs;
        EXPECT_EQ (log.count ("toggleRecording BLOCKED"), c.logged ? 2 : 0) << c.elapsedMs;
    }
}

TEST_F (RecordingBindingTest, CtrlRTogglesRecordingInEitherCase)
{
    for (const auto letter : { 'r', 'R' })
    {
        const LogWatcher log;
        EXPECT_TRUE (editor().keyPressed (juce::KeyPress (letter, juce::ModifierKeys::commandModifier, 0))) << letter;
        EXPECT_EQ (log.count ("key: Ctrl/Cmd-R -> toggleRecording"), 1) << letter;
        EXPECT_TRUE (processor().takes.recorder->takeRunning) << letter;
        editor().keyPressed (juce::KeyPress (letter, juce::ModifierKeys::commandModifier, 0));
        EXPECT_FALSE (processor().takes.isAnyTakeRunning()) << letter;
    }
    EXPECT_FALSE (editor().keyPressed (juce::KeyPress ('r', juce::ModifierKeys(), 0))) << "R alone is no shortcut";
}

TEST_F (RecordingBindingTest, AMidiTakeIsSavedAndAnnounced)
{
    processor().settings.recordFormat = 2;
    binding().toggleRecording();
    ASSERT_TRUE (processor().takes.midiTakeRecorder.isRecording());
    EXPECT_TRUE (bar().getRecordControl().isRecording());
    playNote();
    juce::Thread::sleep (30);   // the recorder's timer drains the queue every few ms
    binding().toggleRecording();
    EXPECT_FALSE (processor().takes.isAnyTakeRunning());

    // There is no tick between the stop and this check: a MIDI take is written, copied and
    // announced inside toggleRecording.
    ASSERT_EQ (copied.size(), 1u);
    const juce::File take (copied[0][0]);
    EXPECT_EQ (take.getFileExtension(), ".mid");
    EXPECT_EQ (take.getParentDirectory(), folder) << "MIDI takes go into the recordings folder";
    EXPECT_EQ (toast().getText(), "MIDI copied to clipboard");
    const auto events = takereaders::readWithMido (take).joinIntoString ("\n");
    EXPECT_TRUE (events.contains ("note_on")) << events;
}

TEST_F (RecordingBindingTest, AMidiTakeWithoutEventsShowsNothing)
{
    processor().settings.recordFormat = 2;
    binding().toggleRecording();
    binding().toggleRecording();
    EXPECT_FALSE (toast().isVisible());
    EXPECT_TRUE (bar().getSavedNotice().isEmpty());
}

TEST_F (RecordingBindingTest, AMidiTakeThatCannotBeWrittenIsLoggedAndToasted)
{
    processor().settings.recordFormat = 2;
    binding().toggleRecording();
    playNote();
    // The note has to be drained from the queue before the folder goes. A take without events ends
    // silently, as the test above shows, and would never reach the failing write.
    juce::Thread::sleep (30);
    const auto doomed = folder;
    doomed.deleteRecursively();
    // With a plain file at that path the folder cannot simply be created again, so the write is
    // bound to fail.
    doomed.replaceWithText ("a file where the folder was");
    const LogWatcher log;
    binding().toggleRecording();

    EXPECT_EQ (log.count ("MIDI take: could not write " + doomed.getFullPathName()), 1) << log.newText();
    EXPECT_TRUE (toast().isVisible());
    EXPECT_TRUE (toast().getText().startsWith ("MIDI take not saved: could not write \"Sonolume Performance")) << toast().getText();
    EXPECT_TRUE (toast().getText().endsWith (".mid\"")) << toast().getText();
    EXPECT_TRUE (copied.empty());
    doomed.deleteFile();
}

TEST_F (RecordingBindingTest, TheRecordFormatChoiceIsClampedSavedAndIgnoredDuringATake)
{
    struct Case { int chosen; int stored; };
    for (const auto c : { Case { 5, 2 }, Case { -1, 0 }, Case { 2, 2 }, Case { 0, 0 } })
    {
        // Calls the bar's handler as a choice in its menu would. 5 is clamped to 2 and -1 to 0,
        // the ends of the range of formats.
        bar().onRecordFormatChanged (c.chosen);
        EXPECT_EQ (processor().settings.recordFormat, c.stored) << c.chosen;
        EXPECT_EQ (bar().getRecordFormat(), c.stored) << c.chosen;
        EXPECT_EQ (savedPrefsAttribute ("recordFormat"), juce::String (c.stored)) << c.chosen << ": saved before the handler returns";
    }

    processor().settings.recordFormat = 2;
    binding().toggleRecording();
    bar().handleRecordFormatMenuResult (1);   // the bar shows the choice before it calls
    bar().onRecordFormatChanged (0);
    EXPECT_EQ (processor().settings.recordFormat, 2) << "ignored during a MIDI take";
    harness.tick();
    // The heartbeat carries the setting back to the bar, which undoes the choice the bar had shown
    // by itself.
    EXPECT_EQ (bar().getRecordFormat(), 2) << "the bar is back at the old format after one tick";
    binding().toggleRecording();
}

// A click announces its clip once it is on disk; a drag, which took the files where the user
// wanted them, announces a whole one nowhere.
TEST_F (RecordingBindingTest, TheBarsGrabWritesAClipAndAnnouncesItWithoutReveal)
{
    int reveals = 0;
    // Replaced with a counter, so no file browser is opened and an unwanted reveal would still be
    // noticed.
    editor().options.revealInFileBrowser = [&reveals] (const juce::File&) { ++reveals; };
    play (400);
    bar().getGrabButton().onClick();
    EXPECT_TRUE (bar().getSavedNotice().isEmpty()) << "not before the clip is closed";
    ASSERT_TRUE (harness.tickOnceClosed());
    EXPECT_EQ (reveals, 0);
    const auto files = processor().takes.recorder->getLastSavedFiles();
    ASSERT_FALSE (files.isEmpty());
    EXPECT_TRUE (files.getFirst().existsAsFile());
    EXPECT_TRUE (bar().getSavedNotice().startsWith ("Saved to " + files.getFirst().getFullPathName()));
    EXPECT_GT (takereaders::soxi (files.getFirst()).frames, 0);
    EXPECT_EQ (copied.size(), 1u);

    // Ends the notice of the clicked clip, so that an empty one after the drag means something.
    // getFiles is what a drag calls: it writes a clip as the click does, but the notice stays
    // empty and the number of copies stays at 1.
    bar().timerCallback();
    const auto dragged = bar().getGrabButton().getFiles();
    ASSERT_FALSE (dragged.isEmpty());
    ASSERT_TRUE (harness.tickOnceClosed());
    EXPECT_EQ (processor().takes.recorder->getLastSavedFiles(), dragged);
    EXPECT_TRUE (bar().getSavedNotice().isEmpty()) << "a dragged clip";
    EXPECT_EQ (copied.size(), 1u);
}

// The options window shows a take's state as soon as it starts or stops, and labels each saved
// recording on the page of its kind: WAV takes, clips and MIDI takes on the audio page.
TEST_F (RecordingBindingTest, TheOptionsPanelFollowsTakesAndLabelsWhatWasSaved)
{
    // Held by reference, so every check below reads the panel's state at that moment and not a
    // copy from the start.
    const auto& mirrors = editor().options.panel.getMirrors();
    processor().settings.recordFormat = 0;
    binding().toggleRecording();
    EXPECT_TRUE (mirrors.audioRecording) << "a started WAV take";
    play (100);
    binding().toggleRecording();
    EXPECT_FALSE (mirrors.audioRecording) << "a stopped WAV take";
    ASSERT_TRUE (harness.tickOnceClosed());
    const auto stems = processor().takes.recorder->getLastSavedFiles();
    ASSERT_TRUE (mirrors.savedClip.has_value());
    EXPECT_EQ (mirrors.savedClip->file, stems.getFirst());
    // The label names the first stem and counts the rest: a take of three stems has 2 extra ones.
    EXPECT_EQ (mirrors.savedClip->extraStems, stems.size() - 1);

    play (400);
    bar().getGrabButton().onClick();
    ASSERT_TRUE (harness.tickOnceClosed());
    const auto clip = processor().takes.recorder->getLastSavedFiles();
    EXPECT_EQ (mirrors.savedClip->file, clip.getFirst()) << "the bar's Grab";

    processor().settings.recordFormat = 2;
    binding().toggleRecording();
    EXPECT_FALSE (mirrors.audioRecording) << "a MIDI take is no WAV take";
    playNote();
    juce::Thread::sleep (30);
    binding().toggleRecording();
    EXPECT_EQ (mirrors.savedClip->file.getFileExtension(), ".mid") << "MIDI takes land in the clip label";

    const auto video = makeFiles (1);
    binding().showSavedRecording (video, RecordingBinding::videoKind);
    EXPECT_EQ (mirrors.videoSavedFile, video.getFirst());
    EXPECT_EQ (mirrors.savedClip->file.getFileExtension(), ".mid") << "a video leaves the clip label alone";

    const auto gone = folder.getChildFile ("gone.wav");
    binding().showSavedRecording ({ gone }, RecordingBinding::audioKind);
    EXPECT_NE (mirrors.savedClip->file, gone) << "nothing existing: no label";
}

//==============================================================================
TEST_F (StandaloneRecordingBindingTest, TheBadgeFollowsTakesOnlyInFocusMode)
{
    auto& badge = editor().overlays.recordOverlay.getBadge();
    processor().settings.recordFormat = 0;

    binding().toggleRecording();
    harness.tick();
    EXPECT_FALSE (badge.isVisible()) << "outside focus mode the badge never shows";
    binding().toggleRecording();
    harness.tick();
    EXPECT_FALSE (badge.isVisible());

    editor().window.setFocusMode (true);
    binding().toggleRecording();
    // The badge changes at the heartbeat, not in the toggle itself, so each change of a take is
    // followed by a tick before the badge is read.
    harness.tick();
    ASSERT_TRUE (badge.isVisible());
    EXPECT_TRUE (badge.isRecording());
    EXPECT_EQ (badge.getTicksLeft(), RecBadge::ticksShown);
    EXPECT_TRUE (editor().overlays.recordOverlay.isVisible());
    harness.tick (3);
    EXPECT_EQ (badge.getTicksLeft(), RecBadge::ticksShown) << "shown once per change";

    binding().toggleRecording();
    harness.tick();
    EXPECT_TRUE (badge.isVisible());
    EXPECT_FALSE (badge.isRecording());
    // Leaves focus mode, and with it the window it puts on the desktop, before the fixture
    // destroys the editor.
    editor().window.setFocusMode (false);
}

TEST_F (StandaloneRecordingBindingTest, PicturesOfTheBadgeInFocusMode)
{
    for (const auto mode : { 0, 1 })
    {
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        editor.window.setFocusMode (true);
        for (const auto recording : { true, false })
        {
            editor.overlays.recordOverlay.showRecordingBadge (recording);
            const auto image = canvastest::paintComponent (editor);
            EXPECT_TRUE (testsupport::savePicture (image, juce::String ("editor-badge-") + (recording ? "rec-" : "stopped-")
                                                              + themeName (mode) + ".png"));
            // The badge's bounds are relative to the overlay and the picture is that of the whole
            // editor, so they are converted before any pixel is read.
            const auto badge = editor.getLocalArea (&editor.overlays.recordOverlay, editor.overlays.recordOverlay.getBadge().getBounds());
            // Counts the pixels close to the accent colour in the leftmost 10 columns of the
            // badge, where the dot is drawn. Asking for more than 20 keeps a few stray matches
            // from passing as a dot.
            int accentPixels = 0;
            for (int y = badge.getY(); y < badge.getBottom(); ++y)
                for (int x = badge.getX(); x < badge.getX() + 10; ++x)
                    accentPixels += canvastest::coloursNear (image.getPixelAt (x, y), theme().accent, 60) ? 1 : 0;
            EXPECT_EQ (accentPixels > 20, recording) << "the dot is the accent only while recording";
        }
        editor.window.setFocusMode (false);
    }
    // theme() is read without reference to an editor, so the look chosen in the loop would carry
    // over into later tests if it were not reset.
    canvastest::resetLook();
}

// Four takes whose syncs never return hold every thread that closes recordings: the fifth waits
// for one, and the toast says so at the next tick, long before it is closed.
TEST (RecordingBindingWaits, ATakeThatWaitsToBeClosedIsToldAtTheNextTick)
{
    const int tracks[] { 0 };
    for (const auto mode : { 0, 1 })
    {
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        editor.setSize (1100, 740);
        auto& recorder = *themed.processor->takes.recorder;
        recorder.setFolder (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Waiting Takes"));
        heldstems::SyncSeam seam;
        seam.install (recorder);
        seam.holdNext (StemCloser::maxThreads);
        // The <= is needed: it makes maxThreads + 1 takes, here five for four closing threads, so
        // that exactly one is left waiting.
        for (int take = 0; take <= StemCloser::maxThreads; ++take)
        {
            ASSERT_TRUE (recorder.startTake (rate, tracks, 1));
            recorder.stopTake();
        }
        // All the closing threads have to be stuck before the announcement is asked for, or the
        // last take could still find a free one and would not be waiting.
        ASSERT_TRUE (seam.awaitHolding (StemCloser::maxThreads));

        editor.recording.announceClosedAudio();
        auto& toast = editor.overlays.recordOverlay.getToast();
        EXPECT_TRUE (toast.isVisible());
        EXPECT_EQ (toast.getText(), juce::String ("Audio take waits to be closed: 4 recordings are still closing (a disk that does not answer?)"));
        EXPECT_FALSE (seam.wasReleased());
        const auto image = canvastest::paintComponent (editor);
        EXPECT_TRUE (testsupport::savePicture (image, "editor-take-waits-" + themeName (mode) + ".png"));
        const auto toastArea = editor.getLocalArea (&editor.overlays.recordOverlay, toast.getBounds());
        EXPECT_TRUE (editor.getLocalBounds().contains (toastArea)) << "the whole toast is on the window";

        seam.release();
        // The release has to come first, as the held syncs keep the recordings open. The wait
        // belongs inside the loop because the seam ends with this round, and no take should still
        // be closing through it then.
        ASSERT_TRUE (recorder.waitUntilClosed (60000));
    }
    canvastest::resetLook();
}

TEST_F (RecordingBindingTest, PicturesOfATakeCutShortAndOfATakeWithGaps)
{
    const auto take = folder.getChildFile ("Sonolume take 2024-05-01 21-14-03 T1.wav");
    // The file has to exist, because an announcement names only files that do. Its content is
    // never read as audio here.
    take.replaceWithText ("take");

    AudioRecorder::SaveResult cut;
    cut.files.add (take);
    // The same file is listed as saved and as not written in full, which is how a take cut short
    // is reported: its shortened stem stays on the disk.
    cut.notWritten = take;
    cut.reason = "No space left on device";

    AudioRecorder::SaveResult gaps;
    gaps.files.add (take);
    gaps.droppedMs = 240;

    for (const auto mode : { 0, 1 })
    {
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        // These editors are built by the test itself, so the fixture's replacement for the
        // clipboard does not reach them and each one needs its own.
        editor.recording.copyFilesToClipboard = [] (const juce::StringArray&) { return true; };
        for (const auto& [name, result] : { std::pair { "cut", cut }, std::pair { "gaps", gaps } })
        {
            editor.recording.showAudioResult (result);
            const auto image = canvastest::paintComponent (editor);
            EXPECT_TRUE (testsupport::savePicture (image, "editor-take-" + juce::String (name) + "-" + themeName (mode) + ".png"));

            const auto toast = editor.getLocalArea (&editor.overlays.recordOverlay, editor.overlays.recordOverlay.getToast().getBounds());
            EXPECT_TRUE (editor.getLocalBounds().contains (toast)) << name << ": the whole toast is on the window";
            EXPECT_TRUE (editor.getStatusBar().getSavedNotice().contains (take.getFileName())) << name;
        }
    }
    canvastest::resetLook();
}

TEST (RecordingBindingClipboard, TheProgramCopiesThroughX11AndWithoutADisplayLogsTheFailureWithoutAToast)
{
    EditorHarness harness (juce::AudioProcessor::wrapperType_VST3);
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("take without display.wav");
    file.replaceWithText ("x");

    // Copied into a String first, because the pointer from getenv need not stay valid once the
    // variable is removed. The display is taken away only around the one call and is put back
    // before the checks.
    const juce::String display (std::getenv ("DISPLAY") != nullptr ? std::getenv ("DISPLAY") : "");
    unsetenv ("DISPLAY");
    const LogWatcher log;
    harness.editor->recording.showSavedFile (file, RecordingBinding::audioKind);
    setenv ("DISPLAY", display.toRawUTF8(), 1);

    EXPECT_EQ (log.count ("Clipboard: failed to copy " + file.getFullPathName()), 1) << log.newText();
    // The copy failed but the saving did not, so the toast stays away while the status bar still
    // names the file.
    EXPECT_FALSE (harness.editor->overlays.recordOverlay.getToast().isVisible());
    EXPECT_TRUE (harness.editor->getStatusBar().getSavedNotice().startsWith ("Saved to "));
    file.deleteFile();
}
