#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

class AudioPluginAudioProcessor;
class LayoutSession;
class MidiFileCommands;
class PromptDialog;
class StandaloneWindowController;

// The editor's keyboard shortcuts, one table read in order, and the keyboard focus that lets them
// work without a click first. Message thread only.
class KeyboardShortcuts
{
public:
    KeyboardShortcuts (AudioPluginAudioProcessor& processor, LayoutSession& layouts, StandaloneWindowController& window,
                       MidiFileCommands& midiFile, PromptDialog& promptDialog);

    /** The first shortcut whose key, modifiers and condition match runs; false passes the key on.
        While a prompt is open none runs: the prompt takes the key. */
    bool keyPressed (const juce::KeyPress& key);

    /** Heartbeat step: the keyboard focus for the editor while this program is in front and
        nothing of it holds the focus; an open prompt takes it instead, from whatever holds it in
        this window, so that typing reaches it. */
    void takeFocusForShortcuts (juce::Component& editor);

    /** Ctrl+R: starts or stops a take. */
    std::function<void()> onToggleRecording;

private:
    AudioPluginAudioProcessor& audioProcessor;
    LayoutSession& layouts;
    StandaloneWindowController& window;
    MidiFileCommands& midiFile;
    PromptDialog& promptDialog;

    JUCE_DECLARE_NON_COPYABLE (KeyboardShortcuts)
};
