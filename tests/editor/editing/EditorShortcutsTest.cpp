/*
 * Sends key presses to the editor and checks both whether it takes them and what they do to the
 * layout, the metronome, the file player and the canvas. Most tests call keyPressed directly and
 * so need no focus, and two of them rebuild the harness for each case so that no state carries
 * over. The last test uses a real window instead, because there the question is which component
 * holds the keyboard focus after a heartbeat.
 */
#include "canvas/layout/LayoutLibrary.h"
#include "instruments/player/MidiFilePlayer.h"
#include "tests/canvas/editing/EditBarTestSupport.h"
#include "tests/canvas/kit/DesktopHost.h"
#include "tests/editor/WindowedEditor.h"
#include "tests/instruments/player/LoadedFiles.h"

#include <gtest/gtest.h>

// The editor's keyboard shortcuts: which keys it takes in which state and what each does, the
// keyboard focus that the heartbeat gives it, and Escape in a real window.

namespace
{
using testsupport::plugin;

using Key = juce::KeyPress;
using Mods = juce::ModifierKeys;
// JUCE's command modifier is the Ctrl key on Windows and Linux and the Cmd key on macOS, so the
// same cases hold on each platform.
constexpr int ctrl = Mods::commandModifier, shift = Mods::shiftModifier, alt = Mods::altModifier;

Key key (int code, int modifiers = 0)
{
    // The text character is left at 0, which JUCE treats as not given when it compares key
    // presses, so the key code and the modifiers decide.
    return { code, Mods (modifiers), 0 };
}

/** An editor on the built-in arrangement. */
class EditorShortcuts : public ::testing::Test
{
protected:
    EditorShortcuts()
    {
        useNoLayouts();
        // Ctrl+S asks for a name only while no layout is active. A name left behind by an earlier
        // test would make it save without the prompt.
        activePresetPath().deleteFile();
        harness = std::make_unique<EditorHarness> (plugin);
    }

    AudioPluginAudioProcessorEditor& editor() { return *harness->editor; }
    AudioPluginAudioProcessor& processor() { return *harness->processor; }
    WidgetCanvas& canvas() { return *editor().getCanvas(); }
    // Returns whether the editor took the key. A key it declines is one that JUCE offers to the
    // parent component next.
    bool press (const Key& k) { return editor().keyPressed (k); }

    std::unique_ptr<EditorHarness> harness;
};
} // namespace

//==============================================================================
TEST_F (EditorShortcuts, WhichKeysAreTakenInWhichState)
{
    // The flags are the conditions a shortcut can depend on, and they combine: with a file loaded
    // Space is taken, and with the prompt open as well it still is, but by the prompt.
    struct State { bool editing, prompt, file, focus; };
    constexpr State idle { false, false, false, false }, editing { true, false, false, false },
                    prompt { false, true, false, false }, file { false, false, true, false },
                    fileAndPrompt { false, true, true, false }, focus { false, false, false, true },
                    editingWithPrompt { true, true, false, false };
    // Being handled says that the key was taken, not that it changed something: Ctrl+Z in edit
    // mode is taken even when there is nothing to undo.
    struct Case { const char* what; Key key; State state; bool handled; };
    const Case cases[] = {
        { "Ctrl+S", key ('s', ctrl), idle, true },
        { "Ctrl+S, upper case", key ('S', ctrl), idle, true },
        { "S", key ('s'), idle, false },
        { "Ctrl+R", key ('r', ctrl), idle, true },
        { "Shift+Space without a file", key (Key::spaceKey, shift), idle, true },
        { "Ctrl+Shift+Space", key (Key::spaceKey, ctrl | shift), idle, false },
        { "Space without a file", key (Key::spaceKey), idle, false },
        { "Space with a file", key (Key::spaceKey), file, true },
        // the prompt takes every key, which then acts on nothing behind it
        { "Ctrl+S while editing with the prompt open", key ('s', ctrl), editingWithPrompt, true },
        { "Ctrl+R with the prompt open", key ('R', ctrl), prompt, true },
        { "Shift+Space with the prompt open", key (Key::spaceKey, shift), prompt, true },
        { "Space with a file and the prompt open", key (Key::spaceKey), fileAndPrompt, true },
        { "S with the prompt open", key ('s'), prompt, true },
        { "Alt+Space with a file", key (Key::spaceKey, alt), file, false },
        { "Delete while editing", key (Key::deleteKey), editing, true },
        { "Backspace while editing", key (Key::backspaceKey), editing, true },
        { "Delete outside edit mode", key (Key::deleteKey), idle, false },
        { "Shift+Delete while editing", key (Key::deleteKey, shift), editing, false },
        { "Ctrl+A while editing", key ('a', ctrl), editing, true },
        { "Ctrl+A outside edit mode", key ('a', ctrl), idle, false },
        { "Ctrl+Z while editing, nothing to undo", key ('z', ctrl), editing, true },
        { "Ctrl+Z outside edit mode", key ('z', ctrl), idle, false },
        { "Ctrl+Shift+Z while editing", key ('Z', ctrl | shift), editing, true },
        { "Ctrl+Y while editing", key ('y', ctrl), editing, true },
        { "Ctrl+] while editing", key (']', ctrl), editing, true },
        { "Ctrl+Shift+] as X11 reports it", key ('}', ctrl | shift), editing, true },
        { "Ctrl+[ while editing", key ('[', ctrl), editing, true },
        { "Ctrl+Shift+[ as X11 reports it", key ('{', ctrl | shift), editing, true },
        { "] while editing", key (']'), editing, false },
        { "Ctrl+] outside edit mode", key (']', ctrl), idle, false },
        { "Escape in focus mode", key (Key::escapeKey), focus, true },
        { "Escape with neither full screen nor focus mode", key (Key::escapeKey), idle, false },
        { "Shift+Escape in focus mode", key (Key::escapeKey, shift), focus, false },
    };

    for (const auto& c : cases)
    {
        // Destroys the old editor before the new one is built. The assignment alone would build
        // the new harness first, and for a moment two editors would work on the same stored files.
        harness.reset();
        harness = std::make_unique<EditorHarness> (plugin);
        if (c.state.file)
            testsupport::loadNoteRun (processor().filePlayback.midiFilePlayer, 4, 2.0);
        if (c.state.editing)
            canvas().setEditMode (true);
        if (c.state.focus)
            editor().window.setFocusMode (true);
        if (c.state.prompt)
            editor().layouts.promptSaveLayoutAs ({});
        // This looks at the return value only. What the keys do is checked in the tests that
        // follow.
        EXPECT_EQ (press (c.key), c.handled) << c.what;
    }
}

//==============================================================================
TEST_F (EditorShortcuts, CtrlSAsksForANameFirstAndThenSavesIntoTheActiveLayout)
{
    canvas().setEditMode (true);
    // No layout is active yet, so there is no file to save into and the prompt has to supply the
    // name.
    ASSERT_TRUE (press (key ('s', ctrl)));
    auto& prompt = editor().overlays.promptDialog;
    ASSERT_TRUE (prompt.isVisible());
    EXPECT_EQ (prompt.titleLabel.getText(), "Save Layout As");
    prompt.textField.setText ("Stage", false);
    prompt.confirm();
    EXPECT_TRUE (presetFile ("Stage").existsAsFile());
    EXPECT_EQ (readActivePresetName(), "Stage");

    canvas().addWidgetOfKind ("spectrum");
    // Sets the flag so that the check after the second Ctrl+S has something to see cleared.
    editor().markLayoutModified();
    ASSERT_TRUE (press (key ('S', ctrl)));
    // Confirming the prompt made "Stage" the active layout, so this time the key writes straight
    // into its file. The added widget is then looked for in that file and not on the canvas.
    EXPECT_FALSE (prompt.isVisible());
    EXPECT_FALSE (editor().layouts.isLayoutModified());
    const auto saved = juce::XmlDocument::parse (presetFile ("Stage"));
    ASSERT_NE (saved, nullptr);
    EXPECT_NE (saved->getChildByAttribute ("type", "spectrum"), nullptr);
}

TEST_F (EditorShortcuts, ShiftSpaceStartsTheMetronomeFromItsFirstBeatAndStopsIt)
{
    auto& metronome = processor().metronome;
    ASSERT_FALSE (metronome.isRunning());
    ASSERT_TRUE (press (key (Key::spaceKey, shift)));
    EXPECT_TRUE (metronome.isRunning());
    // Reading with exchange also clears the request. The check after stopping can then tell that
    // the second press did not ask for a reset again.
    EXPECT_TRUE (metronome.resetRequested.exchange (false));

    ASSERT_TRUE (press (key (Key::spaceKey, shift)));
    EXPECT_FALSE (metronome.isRunning());
    EXPECT_FALSE (metronome.resetRequested.load());
}

TEST_F (EditorShortcuts, SpacePlaysTheLoadedFileAndPausesItReleasingItsNotes)
{
    auto& player = processor().filePlayback.midiFilePlayer;
    testsupport::loadNoteRun (player, 4, 2.0);
    // The counter is compared with its value after loading, since loading may already have moved
    // it. Each press must then add exactly one.
    const auto changes = player.transportChangeCount.load();

    ASSERT_TRUE (press (key (Key::spaceKey)));
    EXPECT_TRUE (player.playing.load());
    EXPECT_FALSE (player.releaseNotesRequested.load());
    EXPECT_EQ (player.transportChangeCount.load(), changes + 1);

    ASSERT_TRUE (press (key (Key::spaceKey)));
    EXPECT_FALSE (player.playing.load());
    // Pausing asks for the sounding notes to be released, while starting did not. Without that
    // request a note held at the moment of the pause could keep sounding.
    EXPECT_TRUE (player.releaseNotesRequested.load());
    EXPECT_EQ (player.transportChangeCount.load(), changes + 2);
}

TEST_F (EditorShortcuts, EditKeysDeleteSelectUndoAndRedo)
{
    canvas().setEditMode (true);
    // The arrangement as text, so that undo and redo can be compared with earlier states as a
    // whole and not just by the number of frames.
    const auto layout = [this] { return canvas().toXml (false)->toString(); };
    const auto start = layout();

    ASSERT_TRUE (press (key ('z', ctrl)));
    EXPECT_EQ (layout(), start) << "nothing to undo";

    ASSERT_TRUE (press (key ('a', ctrl)));
    EXPECT_EQ (canvas().getSelection().size(), canvas().getFrames().size());

    canvas().selectOnly (canvas().getFrames()[0]);
    ASSERT_TRUE (press (key (Key::deleteKey)));
    // The first of two states to return to. The frames go from 6 to 5 here and to 4 with the
    // Backspace below.
    const auto afterDelete = layout();
    EXPECT_EQ (canvas().getFrames().size(), 5);

    canvas().selectOnly (canvas().getFrames()[0]);
    ASSERT_TRUE (press (key (Key::backspaceKey)));
    EXPECT_EQ (canvas().getFrames().size(), 4);

    // Each deletion is its own step: two undos lead from 4 frames back over 5 to the start, and
    // the two redos, one for each key that does it, lead to 4 again.
    ASSERT_TRUE (press (key ('z', ctrl)));
    EXPECT_EQ (layout(), afterDelete);
    ASSERT_TRUE (press (key ('z', ctrl)));
    EXPECT_EQ (layout(), start);
    ASSERT_TRUE (press (key ('Z', ctrl | shift)));
    EXPECT_EQ (layout(), afterDelete);
    ASSERT_TRUE (press (key ('y', ctrl)));
    EXPECT_EQ (canvas().getFrames().size(), 4);
}

TEST_F (EditorShortcuts, BracketsRestackTheSelectedFrame)
{
    canvas().setEditMode (true);
    struct Case { const char* what; Key key; int index; };
    // The frame starts at index 2 of six. One step leads to 3 or 1, and all the way to 5 or 0,
    // since the end of the list is the front.
    const Case cases[] = {
        { "Ctrl+] one step forward", key (']', ctrl), 3 },
        { "Ctrl+Shift+] to the front", key (']', ctrl | shift), 5 },
        { "Ctrl+} to the front", key ('}', ctrl), 5 },
        { "Ctrl+[ one step backward", key ('[', ctrl), 1 },
        { "Ctrl+Shift+[ to the back", key ('[', ctrl | shift), 0 },
        { "Ctrl+{ to the back", key ('{', ctrl), 0 },
    };
    for (const auto& c : cases)
    {
        harness.reset();
        harness = std::make_unique<EditorHarness> (plugin);
        canvas().setEditMode (true);
        // Picked by position, so the expected index holds whichever widget stands there. The
        // pointer then finds the same frame again after the restacking.
        auto* moving = canvas().getFrames()[2];
        canvas().selectOnly (moving);
        ASSERT_TRUE (press (c.key)) << c.what;
        EXPECT_EQ (canvas().getFrames().indexOf (moving), c.index) << c.what;
    }
}

TEST_F (EditorShortcuts, EscapeLeavesFocusMode)
{
    editor().window.setFocusMode (true);
    ASSERT_TRUE (press (key (Key::escapeKey)));
    EXPECT_FALSE (editor().window.isFocusMode());
    EXPECT_TRUE (editor().topBar.layoutButton.isVisible());
    // Focus mode is already over, so the second Escape has nothing to leave and is not taken.
    EXPECT_FALSE (press (key (Key::escapeKey)));
}

//==============================================================================
TEST (EditorShortcutsInAWindow, TheHeartbeatTakesTheFocusThatTheWindowHoldsForTheEditorAndAnyFocusForItsPrompt)
{
    WindowedEditor w;
    w.attachAndSettle();
    auto& editor = w.editor();
    // Everything after this depends on real keyboard focus, so the test stops here if the window
    // could not get it.
    ASSERT_TRUE (canvastest::bringToFront (w.window)) << "the window did not get the focus";

    // Given back by the system, the focus lands on the window itself, which passes no key on.
    w.window.grabKeyboardFocus();
    // The argument false asks about the component itself. With true, focus on a child such as the
    // editor would count as well.
    ASSERT_TRUE (w.window.hasKeyboardFocus (false));
    w.harness.tick();
    EXPECT_TRUE (editor.hasKeyboardFocus (false));

    // A control of the editor keeps it.
    editor.getCanvas()->setEditMode (true);
    auto& widthField = *editbartest::partsOf (editor.editing.editBar).width;
    widthField.grabKeyboardFocus();
    ASSERT_TRUE (widthField.hasKeyboardFocus (false));
    // The heartbeat may take the focus from the window but not from a control inside the editor,
    // or typing a width would be cut off at the next tick.
    w.harness.tick();
    EXPECT_TRUE (widthField.hasKeyboardFocus (false));

    // With a prompt open, its field gets it from whatever holds it in the window, so that typing
    // reaches it, with what it had selected.
    editor.layouts.promptSaveLayoutAs ({});
    auto& field = editor.overlays.promptDialog.textField;
    // Goes through holders outside and inside the editor: the window, a text field, a button and
    // the editor itself.
    for (auto* holder : std::initializer_list<juce::Component*> { &w.window, &widthField, &editor.topBar.layoutButton, &editor })
    {
        holder->grabKeyboardFocus();
        // Makes sure that the focus really left the prompt's field. Otherwise the check after the
        // tick would pass without the heartbeat doing anything.
        ASSERT_TRUE (holder->hasKeyboardFocus (false));
        w.harness.tick();
        EXPECT_TRUE (field.hasKeyboardFocus (false)) << holder->getName();
        // The suggested name must still be selected in full after the focus returns, so that
        // typing replaces it and does not add to it.
        EXPECT_EQ (field.getHighlightedText(), "My Layout") << holder->getName();
    }
}
