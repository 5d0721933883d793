/*
 * Keeps a file button and an eject button in step with the processor's MIDI player. The button's
 * text comes from the path in the settings, while its dot, the eject button and the transport
 * items of the menu follow the player's fileLoaded flag. Nothing here loads, plays or ejects: menu
 * results and eject clicks leave as a MenuCommand. After a change of file, updateMidiFileButton
 * has to be called to show it.
 */
#include "editor/topbar/MidiFileGroup.h"
#include "canvas/kit/look/Theme.h"
#include "editor/menus/WeakMenuCallback.h"
#include "editor/topbar/TopBarMetrics.h"
#include "processor/Processor.h"

namespace
{
using TopBarMetrics::controlHeight;
constexpr juce::uint32 loadedDotColour = 0xFF5FD0BD;
using TopBarMetrics::fieldStyle;
using TopBarMetrics::sourceGroupStart;
constexpr int fileButtonWidth = 160, compactFileButtonWidth = 44;
// ejectRoom is ejectGap plus ejectWidth, 4 + 26; change them together, as layOut tests the one and
// places by the others.
constexpr int ejectWidth = 26, ejectGap = 4, ejectRoom = 30;
} // namespace

MidiFileGroup::MidiFileGroup (AudioPluginAudioProcessor& processor, juce::Component& barToJoin)
    : audioProcessor (processor), bar (barToJoin)
{
    midiFileButton.setStyle (fieldStyle);
    midiFileButton.setNoteFontLabel();
    midiFileButton.setDropDownArrow();
    midiFileButton.onClick = [this] { showMidiPlayerMenu(); };
    bar.addChildComponent (midiFileButton);

    ejectButton.setName ("Eject");
    ejectButton.setStyle (fieldStyle);
    ejectButton.setButtonText (juce::String::fromUTF8 ("\xc3\x97"));
    ejectButton.setTooltip ("Remove the loaded MIDI file");
    ejectButton.onClick = [this]
    {
        if (onMenuCommand)
            onMenuCommand ({ MenuCommand::Action::ejectMidiFile });
    };
    bar.addChildComponent (ejectButton);
}

juce::String MidiFileGroup::loadedMidiFileName() const
{
    const auto& path = audioProcessor.settings.playerFile;
    return path.isEmpty() ? juce::String() : juce::File (path).getFileName();
}

void MidiFileGroup::updateMidiFileButton()
{
    shownMidiFile = audioProcessor.settings.playerFile;
    const auto name = loadedMidiFileName();
    const auto text = name.isEmpty() ? juce::String ("No file") : name;
    if (midiFileButton.getButtonText() != text)
        midiFileButton.setButtonText (text);
    // Runs even when the text is unchanged, because the dot and the eject button depend on
    // fileLoaded and are set only in layOut.
    bar.resized();
}

void MidiFileGroup::layOut (const TopBarRow& row, bool shown)
{
    const auto compact = row.compact;
    const auto loaded = audioProcessor.filePlayback.midiFilePlayer.fileLoaded;
    midiFileButton.setIconOnly (compact);
    midiFileButton.setColourDot (loaded ? loadedDotColour : theme().textMuted.getARGB());
    // Both controls start hidden, so the early return and the case without room for eject need no
    // clean-up.
    midiFileButton.setVisible (false);
    ejectButton.setVisible (false);
    if (! shown)
        return;

    const auto x = row.mark + sourceGroupStart, y = row.y;
    // The ideal width is raised to 160, or 44 when compact, and then capped by the room: an ideal
    // of 130 gives 160 with 300 available, but 100 with 100 available.
    const auto width = juce::jmin (row.available, juce::jmax (midiFileButton.getIdealWidth(), compact ? compactFileButtonWidth : fileButtonWidth));
    midiFileButton.setBounds (x, y, width, controlHeight);
    midiFileButton.setVisible (true);
    // Keeps 8 free at the right edge. With x = 200 and a width of 160, eject needs 390 and so
    // appears from a right edge of 398.
    if (loaded && row.rightEdge - 8 >= x + width + ejectRoom)
    {
        ejectButton.setBounds (x + width + ejectGap, y, ejectWidth, controlHeight);
        ejectButton.setVisible (true);
    }
}

void MidiFileGroup::revealMidiFile()
{
    if (audioProcessor.settings.playerFile.isNotEmpty() && revealInFileBrowser)
        revealInFileBrowser (juce::File (audioProcessor.settings.playerFile));
}

//==============================================================================
void MidiFileGroup::showMidiPlayerMenu()
{
    createMidiPlayerMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&midiFileButton),
                                          midiPlayerMenuCallback());
}

juce::PopupMenu MidiFileGroup::createMidiPlayerMenu()
{
    juce::PopupMenu menu;
    addMidiFileItems (menu, true);
    return menu;
}

std::function<void (int)> MidiFileGroup::midiPlayerMenuCallback()
{
    return weakMenuCallback (*this, [] (auto& group, int result) { group.handleMidiPlayerMenuResult (result); });
}

void MidiFileGroup::handleMidiPlayerMenuResult (int result)
{
    // A dismissed menu arrives here too, with result 0, and goes through the same decoding.
    if (onMenuCommand)
        onMenuCommand (decodeMidiPlayerMenuResult (result));
}

void MidiFileGroup::addMidiFileItems (juce::PopupMenu& menu, bool withFileOptions)
{
    menu.addItem (MidiPlayerMenuIds::importFile, "Import MIDI file...");
    // Import stays on offer without a file; everything after it acts on a loaded one.
    const auto& player = audioProcessor.filePlayback.midiFilePlayer;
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
