/*
 * Runs the editor's MIDI file commands on files written to a test folder and brought in by a drop,
 * the chooser, a menu id, a direct load or a restored state. A read runs on a thread of its own,
 * so a test that starts one waits with finishLoading(), or with a helper that does, before it
 * checks the outcome. The settings' playerFile is the main evidence: it holds the path of the
 * loaded file, stays as it was when a load fails and is emptied by an eject. Toast, status bar,
 * buttons and window title are compared with it. Tests that paint run in both theme modes and
 * reset the look afterwards.
 */
#include "canvas/kit/look/Theme.h"
#include "editor/midiFile/MidiFilePath.h"
#include "tests/AwaitMessages.h"
#include "tests/SavePicture.h"
#include "tests/LogWatch.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/editor/EditorHarness.h"
#include "tests/editor/WindowedEditor.h"
#include "tests/editor/midiFile/StalledStat.h"
#include "tests/processor/LoadMidiFile.h"
#include "tests/processor/StateTestSupport.h"
#include "tests/instruments/player/MidiFileFixtures.h"
#include "tests/instruments/player/StalledReads.h"

#include <gtest/gtest.h>

// The editor's MIDI file commands: drops and their hint, the import chooser, loading and ejecting
// with their toasts, the FILE tab's buttons and the window title.

namespace
{
using testsupport::standalone;
using testsupport::plugin;
// The teal of the file button's dot once a file is loaded, looked for within a tolerance in
// painted pictures.
const juce::Colour loadedDot (0xFF5FD0BD);

// The cast is unchecked, so the editor must have been made on an AudioPluginAudioProcessor.
FilePlayback& playbackOf (AudioPluginAudioProcessorEditor& editor)
{
    return static_cast<AudioPluginAudioProcessor*> (editor.getAudioProcessor())->filePlayback;
}

/** In the test's own home, away from tests that run at the same time. */
juce::File testFolder()
{
    return juce::File ("~/midi-files");
}

/** C, E and G together for a second, in a file of that name. */
juce::File writeChord (const juce::String& name)
{
    using midifixtures::Message;
    // One track with three on and off pairs, six events in all; the log check of a plain load
    // counts on both numbers.
    midifixtures::Track track;
    for (const int note : { 60, 64, 67 })
    {
        track.push_back ({ 0.0, Message::noteOn (1, note, 0.8f) });
        track.push_back ({ 960.0, Message::noteOff (1, note) });
    }
    return midifixtures::writeMidiFile (testFolder().getChildFile (name), { track });
}

// The folder is made first because this may be the test's first file and a file cannot be written
// into a missing folder. Under a name ending in .mid the text passes the check of the path and
// fails only when it is read.
juce::File writeText (const juce::String& name)
{
    const auto file = testFolder().getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("not a MIDI file");
    return file;
}

/** The editor's load, once its read has answered and the editor has shown what became of it. */
void loadAndWait (AudioPluginAudioProcessorEditor& editor, const juce::File& file)
{
    // This starts a read or is refused at once, and the wait below serves the first case. The
    // result of the wait is dropped, so a read that takes too long shows only in the caller's
    // checks.
    editor.midiFile.loadMidiFile (file);
    playbackOf (editor).finishLoading (testsupport::midiFileReadWaitMs);
}

// Written as UTF-8 bytes, so that the expected texts do not depend on the encoding the compiler
// assumes. The spaces on both sides belong to it.
juce::String emDash()
{
    return juce::String::fromUTF8 (" \xe2\x80\x94 ");
}

// Load messages use the toast of the recording overlay, so a new message replaces the last, and
// its bounds are relative to that overlay and not to the editor.
Toast& toastOf (AudioPluginAudioProcessorEditor& editor)
{
    return editor.overlays.recordOverlay.getToast();
}

/** The first component of that kind within the parent, at any depth, that the test accepts. */
template <typename Kind, typename Test>
Kind* findChild (juce::Component& parent, Test accepts)
{
    // Depth first: a child is tried before its own children, and those before the next sibling.
    // The parent itself is not tried, and null means that nothing matched.
    for (auto* child : parent.getChildren())
    {
        // The null check has to come first, since the test takes a reference to the kind it
        // expects.
        if (auto* found = dynamic_cast<Kind*> (child); found != nullptr && accepts (*found))
            return found;
        if (auto* found = findChild<Kind> (*child, accepts))
            return found;
    }
    return nullptr;
}

// The area is in the image's own coordinates, with right and bottom left out: an area of 200 by 20
// at (450, 360) reads x 450 to 649 and y 360 to 379, 4000 pixels.
int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += canvastest::coloursNear (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
    return count;
}
} // namespace

TEST (EditorMidiFile, MidiFilePathsEndInMidOrMidiInAnyCase)
{
    // Only the text of the path counts; the test creates none of these files. "/a/mid" shows that
    // the dot is needed, and "song.mid.txt" that only the last extension matters.
    struct Case { const char* path; bool midi; };
    const Case cases[] = {
        { "/a/song.mid", true }, { "/a/SONG.MIDI", true }, { "/a/song.Midi", true }, { "/a/song.mid.txt", false },
        { "/a/song.smf", false }, { "/a/mid", false }, { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isMidiFilePath (c.path), c.midi) << c.path;
}

TEST (EditorMidiFile, ADropLoadsItsFirstMidiFileAndIgnoresTheRest)
{
    // An empty name in loads means that the drop must load nothing and show no toast.
    struct Case { std::vector<juce::String> files; bool interested; juce::String loads; };
    const Case cases[] = {
        { { "notes.txt", "Song.MIDI" }, true, "Song.MIDI" },
        { { "notes.txt" }, false, "" },
        { { "first.mid", "second.midi" }, true, "first.mid" },
    };

    for (const auto& c : cases)
    {
        useNoLayouts();
        EditorHarness harness (plugin);
        auto& editor = *harness.editor;
        juce::StringArray paths;
        // The name decides the content: a MIDI name gets a readable chord and any other name plain
        // text, so whatever the editor picks can be loaded.
        for (const auto& name : c.files)
            paths.add ((isMidiFilePath (name) ? writeChord (name) : writeText (name)).getFullPathName());
        const auto label = paths.joinIntoString (", ");

        // The calls come in the order of a real drag. Enter and drop are made even where the
        // editor has said it is not interested, so those two must turn the files down by
        // themselves.
        EXPECT_EQ (editor.isInterestedInFileDrag (paths), c.interested) << label;
        editor.fileDragEnter (paths, 10, 10);
        EXPECT_EQ (editor.midiFile.isDropHighlighted(), c.interested) << label << ": the hint shows only for a MIDI file";
        editor.filesDropped (paths, 10, 10);
        playbackOf (editor).finishLoading (testsupport::midiFileReadWaitMs);
        EXPECT_FALSE (editor.midiFile.isDropHighlighted()) << label;

        // An empty setting gives a file with an empty name, so this one comparison also covers the
        // drop that loads nothing.
        const auto loaded = juce::File (harness.processor->settings.playerFile).getFileName();
        EXPECT_EQ (loaded, c.loads) << label;
        EXPECT_EQ (harness.processor->filePlayback.midiFilePlayer.fileLoaded, c.loads.isNotEmpty()) << label;
        EXPECT_EQ (toastOf (editor).isVisible(), c.loads.isNotEmpty()) << label;
        if (c.loads.isNotEmpty())
        {
            EXPECT_EQ (toastOf (editor).getText(), "Loaded " + c.loads) << label;
        }
    }
}

TEST (EditorMidiFile, ADragThatLeavesTakesTheHintAway)
{
    useNoLayouts();
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    const juce::StringArray paths { writeChord ("chord.mid").getFullPathName() };
    editor.fileDragEnter (paths, 5, 5);
    EXPECT_TRUE (editor.midiFile.isDropHighlighted());
    editor.fileDragExit (paths);
    EXPECT_FALSE (editor.midiFile.isDropHighlighted());
    // A drag passing over the window must not load anything, even though its file was a good one.
    EXPECT_TRUE (harness.processor->settings.playerFile.isEmpty());
}

TEST (EditorMidiFile, ALoadShowsTheFileTabItsNameAndTheTransport)
{
    useNoLayouts();
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    // Wide enough for the eject button to fit beside the file button, which is checked below.
    editor.setSize (1100, 740);
    // Cleared first, so that the flag shows whether the switch to the FILE tab was taken for a
    // layout change.
    editor.layouts.setLayoutModified (false);
    ASSERT_EQ (editor.topBar.getSourceMode(), pluginTab);
    EXPECT_EQ (editor.topBar.midiFile.midiFileButton.getButtonText(), "No file");
    EXPECT_FALSE (editor.getStatusBar().isPlayerLoaded());

    // Made just before the load, since it reports only the lines logged after it.
    const LogWatch log;
    loadAndWait (editor, writeChord ("chord.mid"));

    EXPECT_EQ (editor.topBar.getSourceMode(), fileTab);
    EXPECT_EQ (editor.topBar.sources.sourceModeSelector.getSelectedIndex(), fileTab);
    EXPECT_FALSE (editor.layouts.isLayoutModified()) << "showing a file changes no layout";
    EXPECT_EQ (editor.topBar.midiFile.midiFileButton.getButtonText(), "chord.mid");
    EXPECT_TRUE (editor.topBar.midiFile.midiFileButton.isVisible());
    EXPECT_TRUE (editor.topBar.midiFile.ejectButton.isVisible());
    EXPECT_TRUE (editor.getStatusBar().isPlayerLoaded());
    EXPECT_EQ (toastOf (editor).getText(), "Loaded chord.mid");
    // The toast's timer runs for 3000 ms, after a success and after a failure alike.
    EXPECT_EQ (toastOf (editor).getTimerInterval(), 3000);
    ASSERT_EQ (log.newLinesStartingWith ("MidiFilePlayer: ").size(), 1);
    // Only the start is compared, as the line may go on after the counts.
    EXPECT_TRUE (log.newLinesStartingWith ("MidiFilePlayer: ")[0].startsWith ("MidiFilePlayer: loaded chord.mid" + emDash() + "1 tracks, 6 events"));
}

TEST (EditorMidiFile, AFailedLoadIsAToastAndKeepsThePlayingFile)
{
    useNoLayouts();
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    const auto good = writeChord ("good.mid");
    loadAndWait (editor, good);
    // Set by hand, so that there is playback which a failed load could wrongly stop.
    harness.processor->filePlayback.midiFilePlayer.playing = true;

    struct Case { juce::File file; juce::String toast; };
    // Two ways to fail: a file that exists but holds no MIDI, and a path where nothing was
    // written.
    const Case cases[] = {
        { writeText ("junk.mid"), "junk.mid is not a MIDI file" },
        { testFolder().getChildFile ("gone.mid"), "File not found: gone.mid" },
    };
    for (const auto& c : cases)
    {
        // A new watch for each case, so that the check below can ask for exactly one line, with
        // the same reason as the toast.
        const LogWatch log;
        loadAndWait (editor, c.file);
        EXPECT_EQ (toastOf (editor).getText(), c.toast);
        EXPECT_EQ (toastOf (editor).getTimerInterval(), 3000);
        EXPECT_EQ (log.newLinesStartingWith ("MidiFilePlayer: "),
                   juce::StringArray ("MidiFilePlayer: load failed" + emDash() + c.toast));
        EXPECT_EQ (harness.processor->settings.playerFile, good.getFullPathName());
        EXPECT_TRUE (harness.processor->filePlayback.midiFilePlayer.playing.load()) << "the playing file plays on";
        EXPECT_EQ (editor.topBar.midiFile.midiFileButton.getButtonText(), "good.mid");
    }
}

// While reads given up still wait on their files, a load is refused before it returns: the toast
// and the log say why, and the playing file stays.
TEST (EditorMidiFile, ALoadWhileEarlierReadsHangIsRefusedAtOnceWithItsReason)
{
    useNoLayouts();
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    auto& playback = harness.processor->filePlayback;
    const auto good = writeChord ("good.mid");
    loadAndWait (editor, good);

    // Each stalled load is given up as the next replaces it; the last is given up by the refused one.
    std::vector<stalledreads::StalledReader> stalled ((size_t) MidiFileReading::mostHangingReads + 1);
    // Starting the last of these loads leaves mostHangingReads reads given up, which is still
    // allowed. The next load gives up one more and so goes over the limit.
    for (auto& read : stalled)
    {
        // Each load gets a reader of its own before it starts, so that each read hangs separately
        // and can be let go separately.
        playback.reading.reader = read.reader();
        editor.midiFile.loadMidiFile (writeChord ("stalled.mid"));
        // The next load may start only once this read is really inside its reader; otherwise it
        // could be given up before it hangs and the count would fall short.
        ASSERT_TRUE (testsupport::await ([&read] { return read.hasEntered(); }));
    }

    const LogWatch log;
    editor.midiFile.loadMidiFile (writeChord ("next.mid"));
    const auto reason = "Could not read next.mid: " + juce::String (MidiFileReading::mostHangingReads) + " earlier reads of files still hang";
    EXPECT_EQ (toastOf (editor).getText(), reason);
    EXPECT_EQ (log.newLinesStartingWith ("MidiFilePlayer: "), juce::StringArray ("MidiFilePlayer: load failed" + emDash() + reason));
    // The refusal leaves no load pending, and the last stalled read, given up by now, does not
    // count as one either.
    EXPECT_FALSE (playback.isLoading());
    EXPECT_EQ (harness.processor->settings.playerFile, good.getFullPathName());
    EXPECT_TRUE (playback.midiFilePlayer.fileLoaded);

    // Each read let go ends within the test: none runs on into the teardown. Every one of them
    // was given up, and a read given up leaves the count as the last thing its thread does.
    for (auto& read : stalled)
        read.letGo();
    EXPECT_TRUE (testsupport::await ([] { return MidiFileReading::countHangingReads() == 0; }, 60000))
        << MidiFileReading::countHangingReads() << " of the reads let go still run";
}

TEST (EditorMidiFile, EjectRemovesTheFileAndItsTransport)
{
    useNoLayouts();
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    auto& player = harness.processor->filePlayback.midiFilePlayer;
    editor.setSize (1100, 740);
    loadAndWait (editor, writeChord ("chord.mid"));
    // Set by hand, so that the eject has playback to stop and notes to end.
    player.playing = true;
    const auto changes = player.transportChangeCount.load();

    editor.topBar.midiFile.ejectButton.triggerClick();
    // triggerClick() only posts the click, so nothing has happened until the message loop has run.
    testsupport::runMessageLoop (50);

    EXPECT_FALSE (player.fileLoaded);
    EXPECT_FALSE (player.playing.load());
    EXPECT_TRUE (player.releaseNotesRequested.load()) << "the next block ends the file's notes";
    // The eject may count more than one change, so the check asks only that the number rose.
    EXPECT_GT (player.transportChangeCount.load(), changes);
    EXPECT_TRUE (harness.processor->settings.playerFile.isEmpty());
    EXPECT_EQ (editor.topBar.midiFile.midiFileButton.getButtonText(), "No file");
    EXPECT_FALSE (editor.topBar.midiFile.ejectButton.isVisible());
    EXPECT_FALSE (editor.getStatusBar().isPlayerLoaded());
    EXPECT_EQ (editor.topBar.getSourceMode(), fileTab) << "the tab stays";
}

// The eject button follows the file button only while a file is loaded and only where it fits
// whole, left of the layout button.
TEST (EditorMidiFile, TheFileTabPlacesItsButtonsWhereTheyFit)
{
    useNoLayouts();
    EditorHarness harness (standalone);
    auto& editor = *harness.editor;
    // The file buttons belong to this tab, so it has to be showing before their places can be
    // checked.
    editor.topBar.setSourceMode (fileTab);

    // The same editor goes through both rounds: first without a file, then with one that stays
    // loaded over the whole range of widths.
    for (const bool loaded : { false, true })
    {
        if (loaded)
            loadAndWait (editor, writeChord ("A rather long file name for a small window.mid"));

        // 38 widths, so that the range takes in narrow windows where the source controls collapse
        // as well as wide ones with room for both buttons.
        for (int width = 460; width <= 1200; width += 20)
        {
            editor.setSize (width, 740);
            const auto label = juce::String (width) + (loaded ? " px with a file" : " px");
            const auto& file = editor.topBar.midiFile.midiFileButton;
            EXPECT_EQ (file.isVisible(), ! editor.topBar.areSourceControlsCollapsed()) << label;
            // With the controls collapsed there is nothing to place, so the remaining checks are
            // skipped.
            if (! file.isVisible())
                continue;

            EXPECT_EQ (file.getX(), editor.topBar.sources.sourceModeSelector.getRight() + 8) << label;
            // The limit lies 14 px left of the layout button, and the eject button takes 30 px
            // after the file button: a gap of 4 and its width of 26. With the layout button at x
            // 500 the limit is 486, so the file button may end at 456 at the latest.
            const auto room = editor.topBar.layoutButton.getX() - 6 - 8;
            const auto fits = file.getRight() + 30 <= room;
            EXPECT_EQ (editor.topBar.midiFile.ejectButton.isVisible(), loaded && fits) << label;
            if (editor.topBar.midiFile.ejectButton.isVisible())
            {
                EXPECT_EQ (editor.topBar.midiFile.ejectButton.getBounds(), juce::Rectangle<int> (file.getRight() + 4, file.getY(), 26, 28)) << label;
            }
        }
    }
}

//==============================================================================
TEST (EditorMidiFile, TheStandaloneTitleNamesTheFileAndAHostKeepsItsOwn)
{
    // One file serves all three blocks; each block has a window of its own, which is gone before
    // the next opens.
    const auto chord = writeChord ("chord.mid");
    {
        WindowedEditor w (standalone);
        w.attachAndSettle();
        EXPECT_EQ (w.window.getName(), "Sonolume");
        loadAndWait (w.editor(), chord);
        EXPECT_EQ (w.window.getName(), "Sonolume" + emDash() + "chord.mid");
        // No wait is needed here: an eject reads nothing, and the title is back when the call
        // returns.
        w.editor().midiFile.ejectMidiFile();
        EXPECT_EQ (w.window.getName(), "Sonolume");
    }
    {
        // A file restored before the editor is in its window names it once it is.
        WindowedEditor w (standalone);
        // The returned text is the reason for a failure, so an empty one means that the file was
        // loaded.
        ASSERT_EQ (testsupport::loadMidiFileAndWait (w.processor().filePlayback, chord), "");
        w.attachAndSettle();
        EXPECT_EQ (w.window.getName(), "Sonolume" + emDash() + "chord.mid");
    }
    {
        WindowedEditor w (plugin);
        // A name the editor would never set itself, so any write to the title would show. Load and
        // eject are both checked, since each changes the standalone title.
        w.window.setName ("Host: Track 1");
        w.attachAndSettle();
        loadAndWait (w.editor(), chord);
        EXPECT_EQ (w.window.getName(), "Host: Track 1");
        w.editor().midiFile.ejectMidiFile();
        EXPECT_EQ (w.window.getName(), "Host: Track 1");
    }
}

TEST (EditorMidiFile, AFileTheProcessorLoadsByItselfIsNamedAtTheNextTick)
{
    useNoLayouts();
    EditorHarness harness (plugin);
    // This goes to the processor and past the editor's own load command, so the editor gets to
    // show the file in the tick that follows.
    ASSERT_EQ (testsupport::loadMidiFileAndWait (harness.processor->filePlayback, writeChord ("restored.mid")), "");
    harness.tick();
    EXPECT_EQ (harness.editor->topBar.midiFile.midiFileButton.getButtonText(), "restored.mid");
    EXPECT_TRUE (harness.editor->getStatusBar().isPlayerLoaded());

    // Unloading takes the same way round, so the button needs another tick to lose the name.
    harness.processor->filePlayback.unloadMidiFile();
    harness.tick();
    EXPECT_EQ (harness.editor->topBar.midiFile.midiFileButton.getButtonText(), "No file");
}

// A file read leniently loads with a toast that says so, and the status bar names what was
// repaired; where events were lost, or bytes left out hold events, both say the file was read in
// part.
TEST (EditorMidiFile, AFileReadLenientlyIsSaidInTheToastAndTheStatusBar)
{
    using namespace midifixtures;
    const auto whole = scalesFileBytes();
    // A track chunk starts with its four-letter type and then its length, so the chunk begins 4
    // bytes before its length field.
    const auto thirdChunk = trackLengthFields (whole)[2] - 4;
    auto thirdLost = whole;
    // The copy keeps its full size: zeros everywhere, then the bytes before the third chunk put
    // back. What cannot be read is therefore the size less thirdChunk, the number the notice must
    // give.
    thirdLost.fillWith (0);
    thirdLost.copyFrom (whole.getData(), 0, thirdChunk);
    // Only the length field is made 4 too small; the track's bytes stay. Tracks count from 0 here
    // and from 1 in the notice, so index 1 is reported as track 2.
    const auto short2 = withTrackLengthChanged (whole, 1, -4);
    const auto secondLength = juce::String (trackLength (whole, 1));
    const auto shortLength = juce::String (trackLength (short2, 1));
    // Four bytes after the last track: a delta time of 0, a note-on for channel 3, key 72 and
    // velocity 80. They hold an event, so the file counts as read in part, whereas a stray newline
    // is only a repair.
    const auto noteAfter = joined ({ whole, bytesOf ({ 0, 0x92, 72, 80 }) });
    // the last track without its end of track, then a newline; in an RMID file before its list
    const auto noEnd = withTrackEndCut (whole, 2, 4);
    // In an RMID file 20 bytes precede the MIDI data: 12 of RIFF header and 8 of data chunk
    // header. The expected count takes these and the MIDI bytes off the size, and the rest is what
    // was dropped.
    const auto rmid = rmidBytes (noEnd, riffInfoBytes());

    // The toast only says that something was repaired or lost, while the notice says what. A file
    // with nothing to repair has an empty notice.
    struct Case { const char* name; juce::MemoryBlock bytes; juce::String toast, notice; };
    const Case cases[] {
        { "whole.mid", whole, "Loaded whole.mid", "" },
        { "short2.mid", short2, "Loaded short2.mid, repaired",
          "short2.mid repaired as it loaded: track 2 length " + shortLength + " read as " + secondLength },
        { "third-lost.mid", thirdLost, "Loaded third-lost.mid in part: some of it could not be read",
          "third-lost.mid read in part: header track count 3 read as 2, dropped " + juce::String (whole.getSize() - thirdChunk) + " trailing bytes" },
        { "note-after.mid", noteAfter, "Loaded note-after.mid in part: some of it could not be read",
          "note-after.mid read in part: dropped 4 trailing bytes holding 1 event" },
        { "no-end-newline.mid", joined ({ noEnd, bytesOf ({ '\n' }) }), "Loaded no-end-newline.mid, repaired",
          "no-end-newline.mid repaired as it loaded: dropped 1 trailing byte" },
        { "rmid-no-end.mid", rmid, "Loaded rmid-no-end.mid, repaired",
          "rmid-no-end.mid repaired as it loaded: dropped " + juce::String (rmid.getSize() - 20 - noEnd.getSize()) + " trailing bytes" },
    };
    for (const int mode : { 0, 1 })
    {
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        editor.setSize (1100, 740);
        // One editor takes the files in turn, so each notice has to replace the one before it.
        for (const auto& c : cases)
        {
            loadAndWait (editor, writeBytes (testFolder().getChildFile (c.name), c.bytes));
            EXPECT_EQ (toastOf (editor).getText(), c.toast);
            EXPECT_EQ (editor.getStatusBar().getSavedNotice(), c.notice);
            // A file read whole has nothing special to show, so it is neither painted nor saved.
            if (c.notice.isEmpty())
                continue;

            const auto image = canvastest::paintComponent (editor);
            // The toast's bounds are relative to its overlay and have to be converted before they
            // are compared with the editor's. The longer messages must still fit on the window.
            const auto toast = editor.getLocalArea (&editor.overlays.recordOverlay, toastOf (editor).getBounds());
            EXPECT_TRUE (editor.getLocalBounds().contains (toast)) << c.name << ": the whole toast is on the window";
            EXPECT_TRUE (testsupport::savePicture (image, "editor-midi-file-" + juce::File (c.name).getFileNameWithoutExtension() + "-" + themeName (mode) + ".png"));
        }
    }
    // The look is shared beyond this editor, so it is put back for the tests that run next.
    canvastest::resetLook();
}

// A music sign, which the embedded fonts lack, is drawn with an installed font that holds it
// (DejaVu Sans), not as the box of a character no font holds.
TEST (EditorMidiFile, TheFileTabDrawsAMusicSignInTheFileName)
{
    for (const int mode : { 0, 1 })
    {
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        editor.setSize (1100, 740);
        editor.topBar.setSourceMode (fileTab);
        const auto tabNaming = [&editor] (const juce::String& name)
        {
            loadAndWait (editor, writeChord (name));
            // Hidden before painting, so that the toast cannot get into the picture of the button.
            editor.overlays.recordOverlay.getToast().setVisible (false);
            const auto& button = editor.topBar.midiFile.midiFileButton;
            EXPECT_EQ (button.getButtonText(), name);
            return canvastest::paintComponent (editor).getClippedImage (editor.getLocalArea (&button, button.getLocalBounds()));
        };
        // The names differ in one character only, so any difference between the two pictures comes
        // from how that character is drawn.
        const auto sign = tabNaming (juce::String::fromUTF8 ("Nocturne \xe2\x99\xaa.mid"));
        // U+F0001 lies in a private use plane, where Unicode assigns no character, so it stands
        // for one that no font holds. Were the music sign missing from the fonts too, both would
        // be drawn as the same box.
        const auto box = tabNaming ("Nocturne " + juce::String::charToString (0xF0001) + ".mid");
        EXPECT_FALSE (canvastest::samePicture (sign, box)) << themeName (mode);
        EXPECT_TRUE (testsupport::savePicture (sign, "editor-file-tab-music-sign-" + themeName (mode) + ".png"));
    }
    canvastest::resetLook();
}

// As when a restored state loads a file, with the editor open or before it opens: an editor
// opened again says nothing more.
TEST (EditorMidiFile, WhatTheReadOfAFileTheProcessorLoadedRepairedIsSaidOnceAtTheNextTick)
{
    useNoLayouts();
    EditorHarness harness (standalone);
    // The first track's length field is made 4 too small. If it then held 96, the notice would say
    // "length 96 read as 100", hence the + 4 below.
    const auto short1 = midifixtures::withTrackLengthChanged (midifixtures::scalesFileBytes(), 0, -4);
    const auto file = midifixtures::writeBytes (testFolder().getChildFile ("short1.mid"), short1);
    const auto length = midifixtures::trackLength (short1, 0);
    const auto notice = "short1.mid repaired as it loaded: track 1 length " + juce::String (length) + " read as " + juce::String (length + 4);
    const auto reopenEditor = [&harness]
    {
        // The old editor goes first; assigning the new one directly would build it while the old
        // one still exists. The processor stays, and with it whatever it has kept to say. The
        // timer is stopped so that only tick() moves the new editor on.
        harness.editor.reset();
        harness.editor = std::make_unique<AudioPluginAudioProcessorEditor> (*harness.processor);
        harness.editor->stopTimer();
    };

    ASSERT_EQ (testsupport::loadMidiFileAndWait (harness.processor->filePlayback, file), "");
    harness.tick();
    EXPECT_EQ (harness.editor->getStatusBar().getSavedNotice(), notice) << "loaded with the editor open";

    // With no editor there to hear of it, what was repaired has to be kept until the next one
    // opens and ticks.
    harness.editor.reset();
    ASSERT_EQ (testsupport::loadMidiFileAndWait (harness.processor->filePlayback, file), "");
    reopenEditor();
    harness.tick();
    EXPECT_EQ (harness.editor->getStatusBar().getSavedNotice(), notice) << "loaded before the editor opened";

    // The file is still loaded, but the editor before this one has already taken the notice, so a
    // third editor must find none.
    reopenEditor();
    harness.tick();
    EXPECT_EQ (harness.editor->getStatusBar().getSavedNotice(), "") << "said once";
}

//==============================================================================
TEST (EditorMidiFile, TheChooserLoadsItsChoiceAndSaysWhyOneThatIsNoFileIsNot)
{
    useNoLayouts();
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    const auto chord = writeChord ("chord.mid");
    struct Case { juce::File chosen; juce::String toast; };
    // The empty file stands for a chooser closed without a choice. It has to come first: the
    // editor is shared, and a toast left by one of the other cases would spoil its check that none
    // is visible.
    const Case cases[] {
        { juce::File(), "" },
        { testFolder(), "midi-files is a folder, not a file" },
        { testFolder().getChildFile ("gone.mid"), "File not found: gone.mid" },
    };
    for (const auto& c : cases)
    {
        editor.midiFile.handleImportMidiFileResult (c.chosen);
        harness.processor->filePlayback.finishLoading (testsupport::midiFileReadWaitMs);
        EXPECT_TRUE (harness.processor->settings.playerFile.isEmpty()) << c.chosen.getFullPathName();
        EXPECT_EQ (toastOf (editor).isVisible(), c.toast.isNotEmpty()) << c.chosen.getFullPathName() << ": no choice, no message";
        if (c.toast.isNotEmpty())
        {
            EXPECT_EQ (toastOf (editor).getText(), c.toast);
        }
    }
    // The refusals before it must not keep a good choice from loading.
    editor.midiFile.handleImportMidiFileResult (chord);
    harness.processor->filePlayback.finishLoading (testsupport::midiFileReadWaitMs);
    EXPECT_EQ (harness.processor->settings.playerFile, chord.getFullPathName());
}

// However a path comes to the player, a chooser, a drop or a restored state, what it is is
// asked on the read's thread: a file on a mount that has stopped answering holds no message
// thread, and loads once it answers.
TEST (EditorMidiFile, AFileWhoseMountStopsAnsweringHoldsNoMessageThreadHoweverItComes)
{
    useNoLayouts();
    EditorHarness harness (standalone);
    auto& editor = *harness.editor;
    auto& playback = harness.processor->filePlayback;
    struct Case { const char* name; std::function<void (const juce::File&)> bring; };
    const Case cases[] {
        { "chosen.mid", [&editor] (const juce::File& file) { editor.midiFile.handleImportMidiFileResult (file); } },
        { "dropped.mid", [&editor] (const juce::File& file) { editor.filesDropped ({ file.getFullPathName() }, 10, 10); } },
        { "restored.mid", [&harness] (const juce::File& file)
          { statetest::readState (*harness.processor, "<SonolumeState playerFile=\"" + file.getFullPathName() + "\"/>"); } },
    };
    for (const auto& c : cases)
    {
        const auto file = writeChord (c.name);
        // Set up after the file is written and before it is brought in, so that only the editor's
        // and the processor's questions about the file are held up.
        stalledstat::StalledStat stalled (file);
        c.bring (file);
        // Bringing the file in has to return without asking about it on this thread. The next
        // check makes sure that the question was asked after all, once and elsewhere, so that a
        // load which never began cannot pass.
        EXPECT_EQ (stalled.countOnMessageThread(), 0) << c.name;
        EXPECT_TRUE (testsupport::await ([&stalled] { return stalled.countWaiting() == 1; })) << c.name << ": the read's stat waits";
        EXPECT_TRUE (playback.isLoading()) << c.name;

        // Once the mount answers, the load already pending has to finish by itself; the file is
        // not brought in a second time.
        stalled.letGo();
        EXPECT_TRUE (playback.finishLoading (testsupport::midiFileReadWaitMs)) << c.name;
        EXPECT_EQ (harness.processor->settings.playerFile, file.getFullPathName()) << c.name;
    }
}

// Without zenity or kdialog JUCE shows its own chooser, which takes a typed path.
TEST (EditorMidiFile, TheImportItemOpensTheChooserAndItsChoiceLoads)
{
    WindowedEditor w (standalone);
    w.attachAndSettle();
    const auto chord = writeChord ("chord.mid");
    // 400 is the id of the import item, handed to the callback as if it had been picked. The
    // dialog appears only after the message loop has run.
    w.editor().topBar.midiFile.midiPlayerMenuCallback() (400);
    testsupport::runMessageLoop (100);

    const auto boxes = desktopWindowsOf<juce::FileChooserDialogBox>();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0]->getName(), "Import a MIDI file");
    // Any browser will do, as the dialog holds the one wanted; the button has to be told from
    // others by its text.
    auto* browser = findChild<juce::FileBrowserComponent> (*boxes[0], [] (auto&) { return true; });
    auto* open = findChild<juce::TextButton> (*boxes[0], [] (auto& button) { return button.getButtonText() == "Open"; });
    ASSERT_NE (browser, nullptr);
    ASSERT_NE (open, nullptr);

    // The full path goes in as a typed name, so the dialog need not be showing the test's folder.
    browser->setFileName (chord.getFullPathName());
    // The click is only posted: the loop lets the dialog close and pass its choice on, and the
    // read started by that still has to be waited for.
    open->triggerClick();
    testsupport::runMessageLoop (200);
    w.processor().filePlayback.finishLoading (testsupport::midiFileReadWaitMs);

    EXPECT_EQ (w.processor().settings.playerFile, chord.getFullPathName());
    EXPECT_EQ (w.window.getName(), "Sonolume" + emDash() + "chord.mid");
    EXPECT_TRUE (desktopWindowsOf<juce::FileChooserDialogBox>().empty());
}

TEST (EditorMidiFile, TheEjectItemsOfBothMenusEject)
{
    useNoLayouts();
    EditorHarness harness (standalone);
    auto& editor = *harness.editor;
    const auto chord = writeChord ("chord.mid");

    loadAndWait (editor, chord);
    // Both menus use 406 for eject, but each goes through a callback and a decoder of its own, so
    // both are tried. The file is loaded again in between, as the first eject has removed it.
    editor.topBar.midiFile.midiPlayerMenuCallback() (406);
    EXPECT_FALSE (harness.processor->filePlayback.midiFilePlayer.fileLoaded);

    loadAndWait (editor, chord);
    // Ejecting depends on no listed device or plug-in, so an empty argument will do.
    editor.topBar.mainMenuCallback ({}) (406);
    EXPECT_FALSE (harness.processor->filePlayback.midiFilePlayer.fileLoaded);
    EXPECT_EQ (editor.topBar.midiFile.midiFileButton.getButtonText(), "No file");
}

//==============================================================================
TEST (EditorMidiFile, PicturesOfTheFileTabAndTheDropHint)
{
    for (const int mode : { 0, 1 })
    {
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        editor.topBar.setSourceMode (fileTab);

        // The file button's dot: dim without a file, teal with one, which brings the eject button.
        const auto group = [&editor]
        {
            // Worked out anew on each call, because the eject button gets its place only when a
            // file is loaded. The margin is 12 px at the sides and 9 above and below.
            return editor.topBar.midiFile.midiFileButton.getBounds().getUnion (editor.topBar.midiFile.ejectButton.getBounds()).expanded (12, 9);
        };
        auto image = canvastest::paintComponent (editor);
        // Not one teal pixel may show without a file, and the muted colour has to be there
        // instead, so a dot that is missing altogether fails as well.
        EXPECT_EQ (pixelsNear (image, editor.topBar.midiFile.midiFileButton.getBounds(), loadedDot, 30), 0);
        EXPECT_GE (pixelsNear (image, editor.topBar.midiFile.midiFileButton.getBounds(), theme().textMuted, 12), 12);
        EXPECT_TRUE (testsupport::savePicture (image.getClippedImage (group()), "editor-file-tab-empty-" + themeName (mode) + ".png"));

        loadAndWait (editor, writeChord ("Prelude in C.mid"));
        // The load has just shown a toast, which has no place in this picture.
        editor.overlays.recordOverlay.getToast().setVisible (false);
        image = canvastest::paintComponent (editor);
        EXPECT_GE (pixelsNear (image, editor.topBar.midiFile.midiFileButton.getBounds(), loadedDot, 30), 12);
        ASSERT_TRUE (editor.topBar.midiFile.ejectButton.isVisible());
        EXPECT_TRUE (testsupport::savePicture (image.getClippedImage (group()), "editor-file-tab-loaded-" + themeName (mode) + ".png"));

        // The hint: an accent frame round the whole editor and its line in the middle.
        const juce::StringArray dragged { "/tmp/Prelude in C.mid" };
        // The path is not written to disk by this test; the name alone brings up the hint.
        editor.fileDragEnter (dragged, 100, 100);
        image = canvastest::paintComponent (editor);
        // Two points at mid height, 370 of 740, each 6 px in from a side of an editor 1100 px
        // wide: x 6 on the left, and 1099 - 6 = 1093 on the right.
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (6, 370), theme().accent, 40));
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (1093, 370), theme().accent, 40));
        // Centred on (550, 370), the middle of the editor, where the line of text must have drawn
        // at least 60 pixels near the accent.
        const juce::Rectangle<int> line (450, 360, 200, 20);
        EXPECT_GE (pixelsNear (image, line, theme().accent, 40), 60) << "the text is drawn in the accent";
        EXPECT_TRUE (testsupport::savePicture (image, "editor-drop-hint-" + themeName (mode) + ".png"));

        editor.fileDragExit (dragged);
        // Painted again, since the frame has to be gone from the picture and not only from the
        // editor's state.
        image = canvastest::paintComponent (editor);
        EXPECT_FALSE (canvastest::coloursNear (image.getPixelAt (6, 370), theme().accent, 40));
    }
    canvastest::resetLook();
}

TEST (EditorMidiFile, CtrlOOpensTheChooserInEitherCase)
{
    // The opens field is used twice: for whether the editor claims the key, and for whether a
    // chooser then exists. A key it does not claim is left for others to handle.
    struct Case { int keyCode; juce::ModifierKeys modifiers; bool opens; };
    const Case cases[] = {
        { 'o', juce::ModifierKeys::commandModifier, true },
        { 'O', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, true },
        { 'o', {}, false },
        { 'p', juce::ModifierKeys::commandModifier, false },
    };
    // Two of the cases open a real dialog, so the display is made ready before the first editor.
    testsupport::prepareDisplayForWindows();
    for (const auto& c : cases)
    {
        // Each case has its own editor, so a chooser opened by an earlier one cannot count for it.
        useNoLayouts();
        EditorHarness harness (plugin);
        auto& editor = *harness.editor;
        // The text character is left at 0, so the match has to rest on key code and modifiers.
        // With shift held the code is the capital letter, which is why both cases of the letter
        // are tried.
        const juce::KeyPress key (c.keyCode, c.modifiers, 0);
        EXPECT_EQ (editor.keyPressed (key), c.opens) << (char) c.keyCode;
        EXPECT_EQ (editor.midiFile.midiFileChooser != nullptr, c.opens) << (char) c.keyCode;
        // The chooser is destroyed while its editor is still there, so no dialog stays open into
        // the next case.
        editor.midiFile.midiFileChooser.reset();
    }
}
