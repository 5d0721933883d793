/*
 * Builds the plug-in and MIDI file menus and sends their results through a decoder to
 * runMenuCommand. The two add...Items methods hold the actual entries, and the main menu calls
 * them too, so a change there shows up in both places. Plug-in entries take their ids from the
 * caller, while MIDI file entries use the same ids in both menus, which both decoders therefore
 * have to understand.
 */
#include "editor/Editor.h"
#include "editor/menus/WeakMenuCallback.h"
#include "processor/Processor.h"

// The sound-source menu behind the plug-in button and the MIDI file menu behind the MIDI file
// button, with the sections that the main menu shows from them when the top bar is too narrow.

//==============================================================================
void AudioPluginAudioProcessorEditor::showPluginMenu()
{
    createPluginMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&pluginButton), pluginMenuCallback());
}

juce::PopupMenu AudioPluginAudioProcessorEditor::createPluginMenu()
{
    juce::PopupMenu menu;
    addPluginItems (menu, sourceMenuPluginIds);
    return menu;
}

std::function<void (int)> AudioPluginAudioProcessorEditor::pluginMenuCallback()
{
    return weakMenuCallback (*this, [] (auto& editor, int result) { editor.handlePluginMenuResult (result); });
}

void AudioPluginAudioProcessorEditor::handlePluginMenuResult (int result)
{
    // The number of plug-ins tells the decoder which ids above the first plug-in's are real
    // entries.
    runMenuCommand (decodeSourceMenuResult (result, pluginList.size()));
}

void AudioPluginAudioProcessorEditor::addPluginItems (juce::PopupMenu& menu, const PluginMenuIds& ids)
{
    menu.addItem (ids.internalSynth, "Internal synth", true, pluginMode == 0);
    menu.addItem (ids.externalPlugin, "External plugin", true, pluginMode == 1);
    // With the internal synth chosen the menu stops after the two modes; plug-ins and scans belong
    // to the external mode.
    if (pluginMode != 1)
        return;

    menu.addSeparator();
    const auto& hosted = *audioProcessor.externalInstrument;
    const auto loaded = hosted.hasPlugin();
    const auto loadedName = hosted.getPluginName();
    // The tick goes by name, so two entries with the same name would both be ticked. Checking
    // loaded first keeps the name from counting while nothing is hosted.
    for (int i = 0; i < pluginList.size(); ++i)
        menu.addItem (ids.firstPlugin + i, pluginList.getReference (i).name, true, loaded && pluginList.getReference (i).name == loadedName);

    // An id of 0 means that the calling menu does not want this line. During a scan it is left out
    // as well, since an empty list is not yet a result.
    if (ids.noPlugins != 0 && pluginList.isEmpty() && ! isPluginScanRunning())
        menu.addItem (ids.noPlugins, "No plugins found", false);

    menu.addSeparator();
    menu.addItem (ids.openPluginEditor, "Open plugin editor", loaded);
    addScanMenuItems (menu, ids.fastScan, ids.thoroughScan);
}

// A total of 0 means no scan. With a total of 10, 3 done counts as running and 10 done as
// finished.
bool AudioPluginAudioProcessorEditor::isPluginScanRunning() const noexcept
{
    return scanProgressTotal > 0 && scanProgressDone < scanProgressTotal;
}

//==============================================================================
void AudioPluginAudioProcessorEditor::showMidiPlayerMenu()
{
    createMidiPlayerMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&midiFileButton),
                                          midiPlayerMenuCallback());
}

juce::PopupMenu AudioPluginAudioProcessorEditor::createMidiPlayerMenu()
{
    juce::PopupMenu menu;
    addMidiFileItems (menu, true);
    return menu;
}

std::function<void (int)> AudioPluginAudioProcessorEditor::midiPlayerMenuCallback()
{
    return weakMenuCallback (*this, [] (auto& editor, int result) { editor.handleMidiPlayerMenuResult (result); });
}

void AudioPluginAudioProcessorEditor::handleMidiPlayerMenuResult (int result)
{
    runMenuCommand (decodeMidiPlayerMenuResult (result));
}

void AudioPluginAudioProcessorEditor::addMidiFileItems (juce::PopupMenu& menu, bool withFileOptions)
{
    menu.addItem (MidiPlayerMenuIds::importFile, "Import MIDI file...");
    const auto& player = audioProcessor.midiFilePlayer;
    // Without a loaded file, importing is the only entry.
    if (! player.fileLoaded)
        return;

    menu.addSeparator();
    // One id serves both captions: the command toggles the player's state at the time it runs,
    // whatever the caption said when the menu opened.
    menu.addItem (MidiPlayerMenuIds::playPause, player.playing ? "Pause" : "Play");
    menu.addItem (MidiPlayerMenuIds::stop, "Stop");
    menu.addItem (MidiPlayerMenuIds::loop, "Loop", true, player.looping);
    // The main menu passes false and so leaves out drum muting and the reveal entry, but still
    // gets Eject below.
    if (withFileOptions)
    {
        menu.addSeparator();
        menu.addItem (MidiPlayerMenuIds::muteDrums, "Mute drums (channel 10)", true, player.muteChannel10);
        menu.addSeparator();
        menu.addItem (MidiPlayerMenuIds::reveal, "Reveal in Finder");
    }
    menu.addItem (MidiPlayerMenuIds::eject, "Eject " + loadedMidiFileName());
}
