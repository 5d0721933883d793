/*
 * Translates the id a popup menu returned into a MenuCommand and leaves carrying it out to the
 * caller. Fixed entries are looked up in tables, while entries that stand for a list item get
 * their index by subtracting the first id of their range. The main menu tries its own table, the
 * shared file table, the plug-in ids and then the devices, and the first match wins. An id that
 * matches nothing gives Action::none.
 */
#include "editor/menus/MenuCommand.h"

#include <iterator>

namespace
{
using Action = MenuCommand::Action;

struct FixedItem
{
    int id;
    MenuCommand command;
};

constexpr FixedItem midiPlayerItems[] = {
    { MidiPlayerMenuIds::importFile, { Action::importMidiFile } },
    { MidiPlayerMenuIds::playPause, { Action::togglePlaying } },
    { MidiPlayerMenuIds::stop, { Action::stopPlaying } },
    { MidiPlayerMenuIds::loop, { Action::toggleLoop } },
    { MidiPlayerMenuIds::muteDrums, { Action::toggleDrumMute } },
    { MidiPlayerMenuIds::reveal, { Action::revealMidiFile } },
    { MidiPlayerMenuIds::eject, { Action::ejectMidiFile } },
};

constexpr FixedItem mainMenuItems[] = {
    { MainMenuIds::fullScreen, { Action::toggleFullScreen } },
    { MainMenuIds::settings, { Action::showSettings } },
    { MainMenuIds::systemDefaultOutput, { Action::followDefaultOutput } },
    { MainMenuIds::resetStuckNotes, { Action::resetStuckNotes } },
};

// The first entry with the id wins. A default command, whose action is none, means not found, and
// decodeMainMenuResult relies on that to go on to its next step.
template <size_t size>
MenuCommand findFixed (const FixedItem (&items)[size], int id)
{
    for (const auto& item : items)
        if (item.id == id)
            return item.command;
    return {};
}

MenuCommand decodePluginIds (int id, const PluginMenuIds& ids, int plugins)
{
    // The two ids must stay adjacent, as their distance is the index: in the main menu 20 - 20 = 0
    // and 21 - 20 = 1.
    if (id == ids.internalSynth || id == ids.externalPlugin)
        return { Action::choosePluginMode, id - ids.internalSynth };
    if (id == ids.openPluginEditor)
        return { Action::openPluginEditor };
    if (id == ids.fastScan)
        return { Action::startFastScan };
    if (id == ids.thoroughScan)
        return { Action::startThoroughScan };

    // With 3 plug-ins in the main menu, 10002 loads index 2, while 10003 gives index 3 and is
    // turned down.
    const auto index = id - ids.firstPlugin;
    if (id >= ids.firstPlugin && index < plugins)
        return { Action::loadPlugin, index };
    return {};
}

// The end is exclusive: from 200 the range is 200 to 299, and 300 is already the first output.
bool isInHundred (int id, int first)
{
    return id >= first && id < first + MainMenuIds::maxDevices;
}
} // namespace

MenuCommand decodeMainMenuResult (int id, const MainMenuContext& context)
{
    // JUCE returns 0 for a menu dismissed without a choice.
    if (id <= 0)
        return {};
    if (const auto fixed = findFixed (mainMenuItems, id); fixed.action != Action::none)
        return fixed;
    // Drum muting and revealing the file belong to the MIDI file menu alone.
    if (id != MidiPlayerMenuIds::muteDrums && id != MidiPlayerMenuIds::reveal)
        if (const auto player = findFixed (midiPlayerItems, id); player.action != Action::none)
            return player;
    if (const auto plugin = decodePluginIds (id, mainMenuPluginIds, context.plugins); plugin.action != Action::none)
        return plugin;
    if (! context.hasDeviceManager)
        return {};

    // With 5 inputs listed, 204 toggles index 4 and 205 decodes to nothing.
    if (isInHundred (id, MainMenuIds::firstMidiInput) && id - MainMenuIds::firstMidiInput < context.listedMidiInputs)
        return { Action::toggleMidiInput, id - MainMenuIds::firstMidiInput };
    // Only the hundred bounds this index, as no count of outputs is passed in: 305 gives 5 however
    // many there are.
    if (isInHundred (id, MainMenuIds::firstOutput))
        return { Action::pinOutput, id - MainMenuIds::firstOutput };
    return {};
}

MenuCommand decodeSourceMenuResult (int id, int plugins)
{
    return id > 0 ? decodePluginIds (id, sourceMenuPluginIds, plugins) : MenuCommand();
}

MenuCommand decodeMidiPlayerMenuResult (int id)
{
    // Needs no test for 0, since no entry has that id.
    return findFixed (midiPlayerItems, id);
}
