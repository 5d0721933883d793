#pragma once
#include "editor/menus/MenuCommand.h"
#include "editor/topbar/TopBarRow.h"
#include "engine/support/DefaultApplication.h"

class AudioPluginAudioProcessor;

// The FILE tab's group in the top bar: the button that names the loaded MIDI file and opens the
// MIDI file menu, and the eject button. The menu's results and the eject go to onMenuCommand; the
// result callback holds the group weakly. Message thread only.
class MidiFileGroup
{
public:
    /** The controls join the bar, hidden until the layout shows them. */
    MidiFileGroup (AudioPluginAudioProcessor& processor, juce::Component& bar);

    //==============================================================================
    /** Names the loaded file on its button ("No file" for none) and relayouts the bar. */
    void updateMidiFileButton();
    /** The file the button names. */
    const juce::String& getShownFile() const noexcept { return shownMidiFile; }
    /** The loaded file's name, from the path after its last separator; empty for none. */
    juce::String loadedMidiFileName() const;

    /** The file button takes what the tab leaves it, up to its wanted width; the eject button
        follows only while a file is loaded and only where it fits whole. Hidden unless shown. */
    void layOut (const TopBarRow& row, bool shown);

    //==============================================================================
    void showMidiPlayerMenu();
    juce::PopupMenu createMidiPlayerMenu();
    std::function<void (int)> midiPlayerMenuCallback();
    void handleMidiPlayerMenuResult (int result);

    /** Import and, with a file, its transport and eject; withFileOptions adds drum muting and reveal. */
    void addMidiFileItems (juce::PopupMenu& menu, bool withFileOptions);

    /** The loaded file in the system's file browser. */
    void revealMidiFile();

    //==============================================================================
    std::function<void (const MenuCommand& command)> onMenuCommand;
    /** Shows a file in the system's file browser; tests set a fake. */
    std::function<void (const juce::File&)> revealInFileBrowser = [] (const juce::File& file) { revealWithDefaultApplication (file); };

    IconTextButton midiFileButton { "No file" }, ejectButton { juce::String() };

private:
    AudioPluginAudioProcessor& audioProcessor;
    juce::Component& bar;
    juce::String shownMidiFile;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiFileGroup)
    JUCE_DECLARE_NON_COPYABLE (MidiFileGroup)
};
