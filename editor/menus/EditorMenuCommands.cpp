/*
 * Maps each decoded menu command to one call on the editor, the MIDI file player or the plug-in
 * host. The decoders have already turned menu ids into an action and, where needed, an index, so
 * no menu id appears here. What the index means depends on the action: a MIDI input is looked up
 * in the list the menu showed, an output in a fresh device list and a plug-in in pluginList.
 */
#include "editor/Editor.h"
#include "processor/Processor.h"

// What the top bar's menus ask for, carried out on the message thread. The player's flags are
// shared with the audio thread, which takes its requests at the next block.

void AudioPluginAudioProcessorEditor::runMenuCommand (const MenuCommand& command, const juce::Array<juce::MidiDeviceInfo>& listedInputs)
{
    JUCE_ASSERT_MESSAGE_THREAD
    using Action = MenuCommand::Action;
    auto& player = audioProcessor.midiFilePlayer;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new action without a case.
    switch (command.action)
    {
        case Action::toggleFullScreen:    toggleFullScreen(); break;
        case Action::resetStuckNotes:     resetStuckNotes(); break;
        case Action::choosePluginMode:    setPluginMode (command.index); break;
        case Action::openPluginEditor:    openPluginEditor(); break;
        case Action::toggleMidiInput:     toggleListedMidiInput (listedInputs, command.index); break;
        case Action::followDefaultOutput: setPinnedOutputDevice ({}); break;
        case Action::pinOutput:           pinListedOutput (command.index); break;
        case Action::togglePlaying:       player.togglePlaying(); break;
        case Action::stopPlaying:         player.stop(); break;
        case Action::toggleLoop:          player.looping = ! player.looping; break;
        case Action::toggleDrumMute:      player.muteChannel10 = ! player.muteChannel10; break;
        case Action::importMidiFile:      showImportMidiFileDialog(); break;
        case Action::ejectMidiFile:       ejectMidiFile(); break;

        case Action::startFastScan:       audioProcessor.externalInstrument->startScan (ScanMode::fast); break;
        case Action::startThoroughScan:   audioProcessor.externalInstrument->startScan (ScanMode::thorough); break;

        case Action::loadPlugin:
            // The index is used without a check here; the decoders receive the size of pluginList
            // to judge it by.
            audioProcessor.externalInstrument->loadPlugin (pluginList.getReference (command.index));
            break;

        case Action::revealMidiFile:
            // Does nothing when no file path is known or no reveal function has been set.
            if (audioProcessor.playerFile.isNotEmpty() && revealInFileBrowser)
                revealInFileBrowser (juce::File (audioProcessor.playerFile));
            break;

        // The options window brings this.
        case Action::showSettings:
        case Action::none:
            break;
    }
}
