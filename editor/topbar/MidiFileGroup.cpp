#include "editor/Editor.h"
#include "editor/menus/WeakMenuCallback.h"
#include "processor/Processor.h"

// The sound-source menu behind the plug-in button and the MIDI file menu behind the MIDI file
// button, with the sections that the main menu shows from them when the top bar is too narrow.

//==============================================================================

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
    if (! player.fileLoaded)
        return;

    menu.addSeparator();
    menu.addItem (MidiPlayerMenuIds::playPause, player.playing ? "Pause" : "Play");
    menu.addItem (MidiPlayerMenuIds::stop, "Stop");
    menu.addItem (MidiPlayerMenuIds::loop, "Loop", true, player.looping);
    if (withFileOptions)
    {
        menu.addSeparator();
        menu.addItem (MidiPlayerMenuIds::muteDrums, "Mute drums (channel 10)", true, player.muteChannel10);
        menu.addSeparator();
        menu.addItem (MidiPlayerMenuIds::reveal, "Reveal in Finder");
    }
    menu.addItem (MidiPlayerMenuIds::eject, "Eject " + loadedMidiFileName());
}

void AudioPluginAudioProcessorEditor::setUpMidiFileControls()
{
    ejectButton.setStyle (fieldStyle);
    ejectButton.setButtonText (juce::String::fromUTF8 ("\xc3\x97"));
    ejectButton.setTooltip ("Remove the loaded MIDI file");
    ejectButton.onClick = [this] { ejectMidiFile(); };
    addChildComponent (ejectButton);
    updateMidiFileButton();
}

juce::String AudioPluginAudioProcessorEditor::loadedMidiFileName() const
{
    const auto& path = audioProcessor.playerFile;
    return path.isEmpty() ? juce::String() : juce::File (path).getFileName();
}

void AudioPluginAudioProcessorEditor::updateMidiFileButton()
{
    shownMidiFile = audioProcessor.playerFile;
    const auto name = loadedMidiFileName();
    const auto text = name.isEmpty() ? juce::String ("No file") : name;
    if (midiFileButton.getButtonText() != text)
        midiFileButton.setButtonText (text);
    resized();
}

// The file button takes what the tab leaves it, up to its wanted width; the eject button follows
// only while a file is loaded and only where it fits whole. The dot is teal with a file.
void AudioPluginAudioProcessorEditor::layOutMidiFileGroup (int x, int available, int rightEdge)
{
    const auto compact = getWidth() < compactWidth;
    const auto loaded = audioProcessor.midiFilePlayer.fileLoaded;
    midiFileButton.setIconOnly (compact);
    midiFileButton.setColourDot (loaded ? loadedDotColour : theme().textMuted.getARGB());
    midiFileButton.setVisible (false);
    ejectButton.setVisible (false);
    if (sourceMode != fileTab || sourceControlsCollapsed)
        return;

    const auto y = (topBarArea.getHeight() - controlHeight) / 2;
    const auto width = juce::jmin (available, juce::jmax (midiFileButton.getIdealWidth(), compact ? compactFileButtonWidth : fileButtonWidth));
    midiFileButton.setBounds (x, y, width, controlHeight);
    midiFileButton.setVisible (true);
    if (loaded && rightEdge - 8 >= x + width + ejectRoom)
    {
        ejectButton.setBounds (x + width + ejectGap, y, ejectWidth, controlHeight);
        ejectButton.setVisible (true);
    }
}
