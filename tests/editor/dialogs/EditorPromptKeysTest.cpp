#include "instruments/player/MidiFilePlayer.h"
#include "tests/canvas/kit/DesktopHost.h"
#include "tests/editor/WindowedEditor.h"
#include "tests/instruments/player/LoadedFiles.h"

#include <gtest/gtest.h>

// An open prompt has every key, whatever held the keyboard as it opened: the layout menu's name
// prompts after the menu gave the focus back, and the shortcuts of the canvas and the window,
// none of which acts behind a prompt. Keys go through the window's own key path.

namespace promptkeys
{
namespace
{
using Key = juce::KeyPress;
using Mods = juce::ModifierKeys;
constexpr int ctrl = Mods::commandModifier, shift = Mods::shiftModifier;

// Layouts menu results.
constexpr int saveAsNew = 2, renameLayout = 3, duplicate = 4;

/** The standalone editor in its window, in front, in edit mode, on the built-in arrangement. */
struct EditingInAWindow : WindowedEditor
{
    EditingInAWindow()
    {
        activePresetPath().deleteFile();
        attachAndSettle();
        focused = canvastest::bringToFront (window);
        canvas().setEditMode (true);
    }

    WidgetCanvas& canvas() { return *editor().getCanvas(); }
    PromptDialog& prompt() { return editor().overlays.promptDialog; }
    juce::ComponentPeer& peer() { return *window.getPeer(); }

    /** A key as the window hands it on. */
    void press (const Key& key) { peer().handleKeyPress (key); }

    void type (const juce::String& text)
    {
        for (const auto c : text)
            press (Key ((int) c, juce::CharacterFunctions::isUpperCase (c) ? Mods (shift) : Mods(), c));
    }

    /** The layout button's click: it takes the keyboard, its menu takes the window's focus, the
        item is chosen, and once the menu has gone the window gets the focus back, which JUCE
        gives to the component that had it before the menu. */
    void chooseFromTheLayoutMenu (int item)
    {
        editor().topBar.layoutButton.grabKeyboardFocus();
        peer().handleFocusLoss();
        editor().layouts.layoutsMenuCallback (listPresetNames()) (item);
        testsupport::runMessageLoop (50);
        peer().handleFocusGain();
    }

    juce::StringArray kinds()
    {
        juce::StringArray found;
        for (const auto* frame : canvas().getFrames())
            found.add (frame->kind);
        return found;
    }

    bool focused = false;
};

/** The kinds of the widgets in a library layout, as xmllint reads its file. */
juce::StringArray savedKinds (const juce::String& name)
{
    auto kinds = juce::StringArray::fromLines (testsupport::runXmllint ({ "--xpath", "/SonolumeLayout/Widget/@type",
                                                                          presetFile (name).getFullPathName() }));
    kinds.trim();
    kinds.removeEmptyStrings();
    for (auto& kind : kinds)
        kind = kind.fromFirstOccurrenceOf ("\"", false, false).upToLastOccurrenceOf ("\"", false, false);
    return kinds;
}
} // namespace

//==============================================================================
TEST (EditorPromptKeys, ANameTypedIntoALayoutMenusPromptReplacesItsTextAndTheCanvasKeepsEveryWidget)
{
    struct Case { const char* item; int result; bool activeFirst; juce::StringArray library; };
    const Case cases[] = {
        { "Save as new...", saveAsNew, false, { "Mine" } },
        { "Rename...", renameLayout, true, { "Mine", "Stage" } },      // a rename leaves the old file
        { "Duplicate", duplicate, true, { "Mine", "Stage" } },
    };
    for (const auto& c : cases)
    {
        EditingInAWindow w;
        ASSERT_TRUE (w.focused) << "the window did not get the focus";
        if (c.activeFirst)
        {
            w.editor().layouts.promptSaveLayoutAs ("Stage");
            w.prompt().confirm();
            ASSERT_EQ (w.editor().layouts.getActiveLayoutName(), "Stage");
        }
        const auto widgets = w.kinds();
        ASSERT_GE (widgets.size(), 4);

        w.chooseFromTheLayoutMenu (c.result);
        ASSERT_TRUE (w.prompt().isVisible()) << c.item;
        w.press (Key ('a', Mods (ctrl), 0));
        w.press (Key (Key::backspaceKey));
        w.type ("Mine");
        w.press (Key (Key::returnKey));
        testsupport::runMessageLoop (50);        // the field reports Return through the message loop

        EXPECT_FALSE (w.prompt().isVisible()) << c.item;
        EXPECT_EQ (w.kinds(), widgets) << c.item;
        EXPECT_EQ (listPresetNames(), c.library) << c.item;
        EXPECT_EQ (savedKinds ("Mine"), widgets) << c.item;
        EXPECT_EQ (w.editor().layouts.getActiveLayoutName(), "Mine") << c.item;
    }
}

//==============================================================================
TEST (EditorPromptKeys, NoShortcutActsBehindAnOpenPromptWhateverHoldsTheKeyboard)
{
    struct Case { const char* name; Key key; };
    const Case cases[] = {
        { "Delete", Key (Key::deleteKey) },
        { "BackSpace", Key (Key::backspaceKey) },
        { "Ctrl+A", Key ('a', Mods (ctrl), 0) },
        { "Ctrl+Z", Key ('z', Mods (ctrl), 0) },
        { "Ctrl+Y", Key ('y', Mods (ctrl), 0) },
        { "Ctrl+[", Key ('[', Mods (ctrl), 0) },
        { "Ctrl+]", Key (']', Mods (ctrl), 0) },
        { "Space", Key (Key::spaceKey, Mods(), ' ') },
        { "Ctrl+R", Key ('r', Mods (ctrl), 0) },
    };
    enum Holder { promptItself, theEditor, theLayoutButton };
    const std::pair<Holder, const char*> holders[] = { { promptItself, "the prompt" }, { theEditor, "the editor" },
                                                       { theLayoutButton, "the layout button" } };

    for (const auto& c : cases)
    {
        EditingInAWindow w;
        ASSERT_TRUE (w.focused) << "the window did not get the focus";
        auto& canvas = w.canvas();
        auto& player = w.processor().filePlayback.midiFilePlayer;
        testsupport::loadNoteRun (player, 4, 2.0);
        int recordingToggles = 0;
        w.editor().editing.getShortcuts().onToggleRecording = [&] { ++recordingToggles; };

        // Every key here would act: a change to undo and one to redo, a frame selected in the
        // middle of the stack, a file to play.
        for (int i = 0; i < 2; ++i)
        {
            canvas.selectOnly (canvas.getFrames()[0]);
            canvas.deleteSelection();
        }
        canvas.undo();
        canvas.selectOnly (canvas.getFrames()[1]);
        const auto state = [&]
        {
            return canvas.toXml (false)->toString() + " selected " + juce::String (canvas.getSelection().size())
                   + " at " + juce::String (canvas.getFrames().indexOf (canvas.getSelection().getFirst()))
                   + (player.playing.load() ? " playing" : "") + " takes " + juce::String (recordingToggles);
        };
        const auto before = state();

        const auto showTextPrompt = [&] { w.editor().layouts.promptSaveLayoutAs ({}); };
        const auto showNotice = [&] { w.editor().overlays.showPermissionNotice (ExternalSources::microphoneNotice); };
        for (const auto& [show, prompt] : { std::pair<std::function<void()>, const char*> { showTextPrompt, "a text prompt" },
                                            std::pair<std::function<void()>, const char*> { showNotice, "a notice" } })
        {
            for (const auto& [holder, holderName] : holders)
            {
                show();
                if (holder == theEditor)
                    w.editor().grabKeyboardFocus();
                else if (holder == theLayoutButton)
                    w.editor().topBar.layoutButton.grabKeyboardFocus();
                const auto what = juce::String (c.name) + " with " + prompt + ", the keyboard with " + holderName;

                w.press (c.key);
                EXPECT_EQ (state(), before) << what;
                EXPECT_TRUE (w.prompt().isVisible()) << what;
                EXPECT_TRUE (w.prompt().hasKeyboardFocus (true)) << what << ": the prompt took the keyboard";
                w.prompt().cancel();
            }
        }

        // With the prompt gone the key acts again.
        w.editor().grabKeyboardFocus();
        w.press (c.key);
        EXPECT_NE (state(), before) << c.name << " without a prompt";
    }
}
} // namespace promptkeys
