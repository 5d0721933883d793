#pragma once

// The result ids of the top bar's menus, and what a chosen id asks for. The decoders only read
// the id and the sizes they are given, so that each menu's table can be checked on its own; the
// top bar then carries the command out. Any thread.
struct MenuCommand
{
    enum class Action
    {
        none,
        toggleFullScreen,
        showSettings,
        resetStuckNotes,
        choosePluginMode,       // index: 0 internal synth, 1 external plug-in
        loadPlugin,             // index into the sound source's plug-in list
        openPluginEditor,
        startFastScan,
        startThoroughScan,
        toggleMidiInput,        // index into the MIDI inputs the menu listed
        followDefaultOutput,
        pinOutput,              // index into the output names, listed again when it is carried out
        importMidiFile,
        togglePlaying,
        stopPlaying,
        toggleLoop,
        toggleDrumMute,
        revealMidiFile,
        ejectMidiFile,
    };

    Action action = Action::none;
    int index = 0;

    bool operator== (const MenuCommand&) const = default;
};

//==============================================================================
/** The ids of the sound-source choice and of the plug-in entries, in a menu that has them. */
struct PluginMenuIds
{
    int internalSynth, externalPlugin;
    int firstPlugin;
    int noPlugins;              // 0: the menu never says so
    int openPluginEditor, fastScan, thoroughScan;
};

// The plug-in entries of the main menu start far above every other id of that menu, so that a
// long plug-in list never runs into the MIDI, output and file ids.
constexpr PluginMenuIds mainMenuPluginIds { 20, 21, 10000, 0, 30, 31, 32 };
constexpr PluginMenuIds sourceMenuPluginIds { 10, 11, 100, 1, 2, 3, 4 };

/** The MIDI file menu's ids, which the main menu's file section shares. */
namespace MidiPlayerMenuIds
{
constexpr int importFile = 400, playPause = 401, stop = 402, loop = 403, muteDrums = 404, reveal = 405, eject = 406;
} // namespace MidiPlayerMenuIds

namespace MainMenuIds
{
constexpr int fullScreen = 1, settings = 2, systemDefaultOutput = 3, resetStuckNotes = 4;
constexpr int firstMidiInput = 200, firstOutput = 300;
/** The most MIDI inputs and outputs the main menu lists, so that each keeps within its hundred. */
constexpr int maxDevices = 100;
} // namespace MainMenuIds

//==============================================================================
/** What the main menu's result refers to besides its id, as things are when it arrives. */
struct MainMenuContext
{
    bool hasDeviceManager = false;
    int listedMidiInputs = 0;   // the inputs the menu listed
    int plugins = 0;            // the sound source's plug-in list now
};

MenuCommand decodeMainMenuResult (int id, const MainMenuContext& context);
/** plugins: the size of the sound source's plug-in list now. */
MenuCommand decodeSourceMenuResult (int id, int plugins);
MenuCommand decodeMidiPlayerMenuResult (int id);
