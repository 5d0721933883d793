#pragma once
#include "instruments/player/MidiFileLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

class AudioPluginAudioProcessor;
class RecordOverlay;
class StandaloneWindowController;
class StatusBar;
class TopBar;

// The editor's MIDI file commands: loading (from the import chooser or a file dropped on the
// editor, with the drop's hint) and ejecting, with their toasts, the FILE tab and the status bar
// following, and the standalone window's title, which names the file. The player itself is
// reached only through the processor's load and unload. Message thread only.
class MidiFileCommands
{
public:
    MidiFileCommands (AudioPluginAudioProcessor& processor, juce::Component& editor, TopBar& topBar,
                      StandaloneWindowController& window, StatusBar& statusBar, RecordOverlay& recordOverlay);

    /** Loads the file into the player; once it has been read, shows the FILE tab, or the
        failure as a toast. A file read leniently is named so in the toast, and what was repaired
        in the status bar. */
    void loadMidiFile (const juce::File& file);
    /** Stops the player and removes its file. */
    void ejectMidiFile();
    /** JUCE's chooser, "Import a MIDI file", from the Music folder. */
    void showImportMidiFileDialog();
    /** Loads the chosen file, as loadMidiFile does: one that is no file fails with its reason.
        No choice does nothing. */
    void handleImportMidiFileResult (const juce::File& chosen);
    /** "Sonolume — " and the file's name on the standalone window; a host's window keeps its own. */
    void updateWindowTitle();
    /** Heartbeat step: a file the processor loaded or dropped by itself (a restored state), and
        what the read of a file loaded before this editor was there repaired. */
    void followLoadedMidiFile();

    //==============================================================================
    // A file dragged over the editor: only MIDI files are taken, the first of them loads.
    bool isInterestedInFileDrag (const juce::StringArray& files) const;
    void fileDragEnter (const juce::StringArray& files);
    void fileDragExit();
    void filesDropped (const juce::StringArray& files);
    bool isDropHighlighted() const noexcept { return dropHighlight; }
    /** The hint over the whole editor while a MIDI file is dragged over it. */
    void paintDropHint (juce::Graphics& g) const;

    /** Kept so that it outlives the call that launched it; the next one replaces it. */
    std::unique_ptr<juce::FileChooser> midiFileChooser;

private:
    void showLoad (const juce::File& file, const MidiFileLoadResult& result);
    /** What the read of the loaded file repaired, once, in the status bar's notice. */
    void announceRepairs();

    AudioPluginAudioProcessor& audioProcessor;
    juce::Component& editor;
    TopBar& topBar;
    StandaloneWindowController& window;
    StatusBar& statusBar;
    RecordOverlay& recordOverlay;
    bool dropHighlight = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiFileCommands)
    JUCE_DECLARE_NON_COPYABLE (MidiFileCommands)
};
