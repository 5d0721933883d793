#include "canvas/window/WindowPresence.h"
#include "editor/Editor.h"
#include "processor/Processor.h"

// The editor's keyboard shortcuts, one table read in order, and the keyboard focus that lets them
// work without a click first. Message thread.

namespace
{
using Editor = AudioPluginAudioProcessorEditor;

enum class Modifiers
{
    none,               // none of Shift, Ctrl and Alt
    ctrl,               // Ctrl (the command key), whatever else is held
    shiftWithoutCtrl,
};

// Letters match in either case; X11 reports Ctrl+Shift+] and Ctrl+Shift+[ as the braces.
constexpr int keyS = 'S', keyO = 'O', keyA = 'A', keyZ = 'Z', keyY = 'Y';
constexpr int keyCloseBracket = ']', keyCloseBrace = '}', keyOpenBracket = '[', keyOpenBrace = '{';

struct Shortcut
{
    std::array<const int*, 2> keys;
    Modifiers modifiers;
    bool (*applies) (Editor&);
    void (*run) (Editor&, const juce::KeyPress&);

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

bool AudioPluginAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    constexpr auto always = [] (Editor&) { return true; };
    constexpr auto promptClosed = [] (Editor& e) { return ! e.promptDialog.isVisible(); };
    constexpr auto editing = [] (Editor& e) { return e.canvas != nullptr && e.canvas->isInEditMode(); };

    // The first row whose key, modifiers and condition match handles the key; a row whose
    // condition fails lets it go on to the later rows.
    static constexpr Shortcut shortcuts[] {
        { { &keyS }, Modifiers::ctrl, always, [] (Editor& e, const juce::KeyPress&) { e.saveLayoutChanges(); } },
        { { &keyO }, Modifiers::ctrl, always, [] (Editor& e, const juce::KeyPress&) { e.showImportMidiFileDialog(); } },
        { { &juce::KeyPress::spaceKey }, Modifiers::shiftWithoutCtrl, promptClosed,
          [] (Editor& e, const juce::KeyPress&) { e.audioProcessor.metronome.toggleRunning(); } },
        { { &juce::KeyPress::spaceKey }, Modifiers::none,
          [] (Editor& e) { return ! e.promptDialog.isVisible() && e.audioProcessor.midiFilePlayer.fileLoaded; },
          [] (Editor& e, const juce::KeyPress&)
          {
              auto& player = e.audioProcessor.midiFilePlayer;
              player.setPlaying (! player.playing);
          } },
        { { &juce::KeyPress::deleteKey, &juce::KeyPress::backspaceKey }, Modifiers::none, editing,
          [] (Editor& e, const juce::KeyPress&) { e.canvas->deleteSelection(); } },
        { { &keyA }, Modifiers::ctrl, editing, [] (Editor& e, const juce::KeyPress&) { e.canvas->selectAll(); } },
        { { &keyZ }, Modifiers::ctrl, editing, [] (Editor& e, const juce::KeyPress& k)
          {
              if (k.getModifiers().isShiftDown())
                  e.canvas->redo();
              else
                  e.canvas->undo();
          } },
        { { &keyY }, Modifiers::ctrl, editing, [] (Editor& e, const juce::KeyPress&) { e.canvas->redo(); } },
        { { &keyCloseBracket, &keyCloseBrace }, Modifiers::ctrl, editing,
          [] (Editor& e, const juce::KeyPress& k) { e.canvas->reorderSelection (isShiftedBrace (k) ? stackToFront : stackForward); } },
        { { &keyOpenBracket, &keyOpenBrace }, Modifiers::ctrl, editing,
          [] (Editor& e, const juce::KeyPress& k) { e.canvas->reorderSelection (isShiftedBrace (k) ? stackToBack : stackBackward); } },
        // full screen first, then focus mode
        { { &juce::KeyPress::escapeKey }, Modifiers::none, [] (Editor& e) { return e.isFullScreen() || e.focusMode; },
          [] (Editor& e, const juce::KeyPress&)
          {
              if (e.isFullScreen())
                  e.toggleFullScreen();
              else
                  e.setFocusMode (false);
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
// shortcut reaches the editor: that counts as nobody holding it. An open prompt takes it rather
// than the editor, so that typing reaches its field.
void AudioPluginAudioProcessorEditor::takeFocusForShortcuts()
{
    if (! isShowing() || ! isThisProcessInFront())
        return;

    auto* window = getTopLevelComponent();
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && focused != window)
        return;

    const auto* peer = window->getPeer();
    if (peer == nullptr || ! peer->isFocused())
        return;

    if (! promptDialog.isVisible())
        grabKeyboardFocus();
    else if (promptDialog.textField.isVisible())
        promptDialog.textField.grabKeyboardFocus();
    else
        promptDialog.grabKeyboardFocus();
}
