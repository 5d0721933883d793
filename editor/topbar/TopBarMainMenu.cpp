// The top bar's main menu: what it offers, and carrying out its and the groups' menu commands.
#include "editor/topbar/TopBar.h"
#include "editor/menus/DeviceMenuItems.h"
#include "editor/menus/WeakMenuCallback.h"
#include "engine/devices/midi/MidiDevices.h"
#include "processor/Processor.h"
#include "processor/StandaloneDeviceManagerHook.h"

void TopBar::showMainMenu()
{
    // The same snapshot goes to the menu and to the callback, which keeps the MIDI indices valid
    // if a device comes or goes meanwhile.
    const auto inputs = MidiDevices::get().getInputs();
    createMainMenu (inputs).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&windowButtons.moreButton),
                                           mainMenuCallback (inputs));
}

juce::PopupMenu TopBar::createMainMenu (const juce::Array<juce::MidiDeviceInfo>& inputs)
{
    juce::PopupMenu menu;
    if (audioProcessor.isStandalone())
        menu.addItem (MainMenuIds::fullScreen, isFullScreen() ? "Exit full screen" : "Full screen");
    menu.addItem (MainMenuIds::settings, "Settings...");
    menu.addItem (MainMenuIds::resetStuckNotes, "Reset stuck notes");
    // While the current tab's controls fit in the bar, the menu does not repeat them and ends
    // here.
    if (! sourceControlsCollapsed)
        return menu;

    menu.addSeparator();
    // Null when there is no standalone device manager: the MIDI section is still built with it,
    // while the audio section gets no items.
    auto* manager = findStandaloneDeviceManager();
    switch (getSourceMode())
    {
        case SourceTabs::pluginTab:
            soundSource.addPluginItems (menu, mainMenuPluginIds);
            break;
        case SourceTabs::midiTab:
            DeviceMenuItems::addMidiInputs (menu, inputs, manager, MainMenuIds::firstMidiInput, MainMenuIds::maxDevices);
            break;
        case SourceTabs::fileTab:
            midiFile.addMidiFileItems (menu, false);
            break;
        case SourceTabs::audioTab:
            // Needs both a manager and a current device type; without either, nothing is added for
            // this tab.
            if (auto* type = manager != nullptr ? manager->getCurrentDeviceTypeObject() : nullptr)
                DeviceMenuItems::addOutputs (menu, *type, audioProcessor.settings.audioOutputDevicePin, MainMenuIds::systemDefaultOutput,
                                             MainMenuIds::firstOutput, MainMenuIds::maxDevices);
            break;
        default:
            break;
    }
    return menu;
}

std::function<void (int)> TopBar::mainMenuCallback (juce::Array<juce::MidiDeviceInfo> listed)
{
    // The list is copied into the callback because the menu outlives showMainMenu, and the bar is
    // held weakly because it may be gone when the result comes.
    return weakMenuCallback (*this, [listed] (auto& bar, int result) { bar.handleMainMenuResult (result, listed); });
}

void TopBar::handleMainMenuResult (int result, const juce::Array<juce::MidiDeviceInfo>& listed)
{
    // Taken when the result arrives, not when the menu opened: the manager and the plug-in list
    // are as they are now, while the MIDI count is that of the list shown.
    const MainMenuContext context { findStandaloneDeviceManager() != nullptr, listed.size(), soundSource.pluginList.size() };
    runMenuCommand (decodeMainMenuResult (result, context), listed);
}

bool TopBar::isFullScreen() const
{
    // The kiosk component is null outside full screen, and getTopLevelComponent falls back to the
    // bar itself without a parent, so the two cannot match by both being null.
    return juce::Desktop::getInstance().getKioskModeComponent() == getTopLevelComponent();
}

// The one place where commands from the main menu, the sound source group and the MIDI file group
// are carried out. What command.index counts depends on the action: an instrument mode, a listed
// MIDI input, an output or a plug-in.
void TopBar::runMenuCommand (const MenuCommand& command, const juce::Array<juce::MidiDeviceInfo>& listedInputs)
{
    JUCE_ASSERT_MESSAGE_THREAD
    using Action = MenuCommand::Action;
    auto& player = audioProcessor.filePlayback.midiFilePlayer;
    // There is no default case, so a compiler that checks enum switches can point out a new action
    // not handled here.
    switch (command.action)
    {
        // Through call, an action whose callback is not set does nothing.
        case Action::toggleFullScreen:    call (onToggleFullScreen); break;
        case Action::resetStuckNotes:     call (onResetStuckNotes); break;
        case Action::choosePluginMode:    setPluginMode (command.index); break;
        case Action::openPluginEditor:    soundSource.openPluginEditor(); break;
        // The groups send commands without a list; against that empty list an index is out of
        // range and the toggle does nothing.
        case Action::toggleMidiInput:     sources.toggleListedMidiInput (listedInputs, command.index); break;
        case Action::followDefaultOutput: sources.followDefaultOutput(); break;
        // Unlike the MIDI index, this one is looked up in a fresh list of the current device type.
        case Action::pinOutput:           sources.pinListedOutput (command.index); break;
        case Action::togglePlaying:       player.togglePlaying(); break;
        case Action::stopPlaying:         player.stop(); break;
        // Flips the player's present state, not the one the menu showed when it opened.
        case Action::toggleLoop:          player.looping = ! player.looping; break;
        case Action::toggleDrumMute:      player.muteChannel10 = ! player.muteChannel10; break;
        case Action::importMidiFile:      call (onImportMidiFile); break;
        case Action::ejectMidiFile:       call (onEjectMidiFile); break;

        case Action::startFastScan:       audioProcessor.soundSources.externalInstrument->startScan (ScanMode::fast); break;
        case Action::startThoroughScan:   audioProcessor.soundSources.externalInstrument->startScan (ScanMode::thorough); break;

        // The index must lie within pluginList as it stands now, which is why the decoder is given
        // the list's current size.
        case Action::loadPlugin:
            audioProcessor.soundSources.externalInstrument->loadPlugin (soundSource.pluginList.getReference (command.index));
            break;

        case Action::revealMidiFile:      midiFile.revealMidiFile(); break;

        case Action::showSettings:        call (onShowSettings); break;
        case Action::none:
            break;
    }
}
