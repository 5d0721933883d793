#include "editor/editing/KeyboardShortcuts.h"
#include "canvas/window/WindowPresence.h"
#include "editor/dialogs/PromptDialog.h"
#include "editor/layout/LayoutSession.h"
#include "editor/midiFile/MidiFileCommands.h"
#include "editor/window/StandaloneWindowController.h"
#include "engine/support/Log.h"
#include "processor/Processor.h"

namespace
{
using Shortcuts = KeyboardShortcuts;

enum class Modifiers
{
    none,               // none of Shift, Ctrl and Alt
    ctrl,               // Ctrl (the command key), whatever else is held
    shiftWithoutCtrl,
};

// Letters match in either case; X11 reports Ctrl+Shift+] and Ctrl+Shift+[ as the braces.
constexpr int keyS = 'S', keyR = 'R', keyO = 'O', keyA = 'A', keyZ = 'Z', keyY = 'Y';
constexpr int keyCloseBracket = ']', keyCloseBrace = '}', keyOpenBracket = '[', keyOpenBrace = '{';

struct Shortcut
{
    std::array<const int*, 2> keys;
    Modifiers modifiers;
    bool (*applies) (Shortcuts&);
    void (*run) (Shortcuts&, const juce::KeyPress&);

    bool matches (const juce::KeyPress& key) const
    {
        const auto mods = key.getModifiers();
        switch (modifiers)
        {
            case Modifiers::none:             if (mods.isAnyModifierKeyDown()) return false; break;
            case Modifiers::ctrl:             if (! mods.isCommandDown()) return false; break;
            case Modifiers::shiftWithoutCtrl: if (! mods.isShiftDown() || mods.isCommandDown()) return false; break;
        }

        const auto code = key.getKeyCode();
        return std::any_of (keys.begin(), keys.end(), [code] (const int* k)
        {
            return k != nullptr && (code == *k || (code < 256 && *k < 256
                                                   && juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code) == *k));
        });
    }
};

bool isShiftedBrace (const juce::KeyPress& key)
{
    return key.getModifiers().isShiftDown() || key.getKeyCode() == keyCloseBrace || key.getKeyCode() == keyOpenBrace;
}

// Stacking codes of the canvas.
constexpr int stackToFront = 0, stackForward = 1, stackBackward = 2, stackToBack = 3;
} // namespace

KeyboardShortcuts::KeyboardShortcuts (AudioPluginAudioProcessor& processor, LayoutSession& layoutSession,
                                      StandaloneWindowController& windowController, MidiFileCommands& midiFileCommands,
                                      PromptDialog& prompt)
    : audioProcessor (processor), layouts (layoutSession), window (windowController), midiFile (midiFileCommands),
      promptDialog (prompt)
{
}

bool KeyboardShortcuts::keyPressed (const juce::KeyPress& key)
{
    // Behind an open prompt no shortcut acts: the key is the prompt's, whatever held the keyboard.
    if (promptDialog.isVisible())
        return promptDialog.takeKeyFromBehind (key);

    constexpr auto always = [] (Shortcuts&) { return true; };
    constexpr auto editing = [] (Shortcuts& e) { return e.layouts.getCanvas()->isInEditMode(); };

    // The first row whose key, modifiers and condition match handles the key; a row whose
    // condition fails lets it go on to the later rows.
    static constexpr Shortcut shortcuts[] {
        { { &keyS }, Modifiers::ctrl, always, [] (Shortcuts& e, const juce::KeyPress&) { e.layouts.saveLayoutChanges(); } },
        { { &keyR }, Modifiers::ctrl, always, [] (Shortcuts& e, const juce::KeyPress&)
          {
              logLine ("key: Ctrl/Cmd-R -> toggleRecording");
              if (e.onToggleRecording)
                  e.onToggleRecording();
          } },
        { { &keyO }, Modifiers::ctrl, always, [] (Shortcuts& e, const juce::KeyPress&) { e.midiFile.showImportMidiFileDialog(); } },
        { { &juce::KeyPress::spaceKey }, Modifiers::shiftWithoutCtrl, always,
          [] (Shortcuts& e, const juce::KeyPress&) { e.audioProcessor.metronome.toggleRunning(); } },
        { { &juce::KeyPress::spaceKey }, Modifiers::none,
          [] (Shortcuts& e) { return e.audioProcessor.filePlayback.midiFilePlayer.fileLoaded; },
          [] (Shortcuts& e, const juce::KeyPress&)
          {
              auto& player = e.audioProcessor.filePlayback.midiFilePlayer;
              player.setPlaying (! player.playing);
          } },
        { { &juce::KeyPress::deleteKey, &juce::KeyPress::backspaceKey }, Modifiers::none, editing,
          [] (Shortcuts& e, const juce::KeyPress&) { e.layouts.getCanvas()->deleteSelection(); } },
        { { &keyA }, Modifiers::ctrl, editing, [] (Shortcuts& e, const juce::KeyPress&) { e.layouts.getCanvas()->selectAll(); } },
        { { &keyZ }, Modifiers::ctrl, editing, [] (Shortcuts& e, const juce::KeyPress& k)
          {
              if (k.getModifiers().isShiftDown())
                  e.layouts.getCanvas()->redo();
              else
                  e.layouts.getCanvas()->undo();
          } },
        { { &keyY }, Modifiers::ctrl, editing, [] (Shortcuts& e, const juce::KeyPress&) { e.layouts.getCanvas()->redo(); } },
        { { &keyCloseBracket, &keyCloseBrace }, Modifiers::ctrl, editing,
          [] (Shortcuts& e, const juce::KeyPress& k) { e.layouts.getCanvas()->reorderSelection (isShiftedBrace (k) ? stackToFront : stackForward); } },
        { { &keyOpenBracket, &keyOpenBrace }, Modifiers::ctrl, editing,
          [] (Shortcuts& e, const juce::KeyPress& k) { e.layouts.getCanvas()->reorderSelection (isShiftedBrace (k) ? stackToBack : stackBackward); } },
        // full screen first, then focus mode
        { { &juce::KeyPress::escapeKey }, Modifiers::none, [] (Shortcuts& e) { return e.window.isFullScreen() || e.window.isFocusMode(); },
          [] (Shortcuts& e, const juce::KeyPress&)
          {
              if (e.window.isFullScreen())
                  e.window.toggleFullScreen();
              else
                  e.window.setFocusMode (false);
          } },
    };

    for (const auto& shortcut : shortcuts)
    {
        if (shortcut.matches (key) && shortcut.applies (*this))
        {
            shortcut.run (*this, key);
            return true;
        }
    }
    return false;
}

//==============================================================================
// When the system gives the window the focus back, JUCE puts it on the window itself, where no
// shortcut reaches the editor: that counts as nobody holding it. An open prompt takes it from
// whatever holds it in this window (JUCE gives a returning window's focus back to the component
// that had it before, a button that opened a menu, say), so that typing reaches its field. This
// runs every tick: the questions to the window system (whether the window is minimised, whether
// it has the focus) come last, so that while a component holds the focus it asks none. A
// minimised window has no focus.
void KeyboardShortcuts::takeFocusForShortcuts (juce::Component& editor)
{
    auto* topLevel = editor.getTopLevelComponent();
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    const auto promptOpen = promptDialog.isVisible();
    if (focused != nullptr && focused != topLevel
        && (! promptOpen || promptDialog.hasKeyboardFocus (true) || focused->getTopLevelComponent() != topLevel))
        return;

    for (const auto* c = &editor; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return;

    const auto* peer = topLevel->getPeer();
    if (peer == nullptr || ! isThisProcessInFront() || ! peer->isFocused())
        return;

    // The prompt passes its focus on to its field.
    if (promptOpen)
        promptDialog.grabKeyboardFocus();
    else
        editor.grabKeyboardFocus();
}
