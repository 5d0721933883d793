/*
 * Builds the More button's menu from the state at the moment of the click and turns the chosen id
 * into a command. showMainMenu takes one snapshot of the MIDI inputs and gives it to both the menu
 * and its callback, so an index refers to the list the user saw. The id then passes through
 * decodeMainMenuResult to runMenuCommand, which the other source menus use as well.
 */
#include "editor/Editor.h"
#include "editor/TopBarMetrics.h"
#include "editor/menus/DeviceMenuItems.h"
#include "editor/menus/WeakMenuCallback.h"
#include "engine/devices/MidiDevices.h"
#include "processor/Processor.h"
#include "processor/StandaloneDeviceManagerHook.h"

// The main menu behind the More button, which the top bar shows while it is too narrow for the
// wordmark and the window buttons: full screen, the stuck-note reset and, when the current tab's
// controls do not fit, what they would have offered.

namespace
{
using TopBarMetrics::controlHeight;
constexpr int fieldStyle = 3, moreIcon = 16;
constexpr int moreButtonInset = 40, edgeLeftOfMoreButton = 46;
} // namespace

void AudioPluginAudioProcessorEditor::setUpMenuButtons()
{
    moreButton.setStyle (fieldStyle);
    moreButton.setIcon (moreIcon);
    moreButton.setTooltip ("More");
    moreButton.onClick = [this] { showMainMenu(); };
    // Added hidden; layOutMoreButton decides on each layout whether it shows.
    addChildComponent (moreButton);

    // Placed by the layout of the FILE tab.
    midiFileButton.setStyle (fieldStyle);
    midiFileButton.setNoteFontLabel();
    midiFileButton.setDropDownArrow();
    midiFileButton.onClick = [this] { showMidiPlayerMenu(); };
    addChildComponent (midiFileButton);

    pluginButton.onClick = [this] { showPluginMenu(); };
}

// Returns the x position where the top bar's other controls must end, and shows or hides the
// button on the way. In a window of 600 that counts as narrow, the button starts at 560 and the
// result is 554, which leaves a gap of 6.
int AudioPluginAudioProcessorEditor::layOutMoreButton()
{
    const auto narrow = getWidth() < TopBarMetrics::narrowWidth;
    moreButton.setVisible (narrow);
    if (! narrow)
        return getWidth() - TopBarMetrics::rightMargin;

    moreButton.setBounds (getWidth() - moreButtonInset, (topBarArea.getHeight() - controlHeight) / 2, controlHeight, controlHeight);
    return getWidth() - edgeLeftOfMoreButton;
}

//==============================================================================
void AudioPluginAudioProcessorEditor::showMainMenu()
{
    const auto inputs = MidiDevices::get().getInputs();
    createMainMenu (inputs).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&moreButton),
                                           mainMenuCallback (inputs));
}

// "Settings..." (2) joins the menu with the options window.
juce::PopupMenu AudioPluginAudioProcessorEditor::createMainMenu (const juce::Array<juce::MidiDeviceInfo>& inputs)
{
    juce::PopupMenu menu;
    if (audioProcessor.isStandalone())
        menu.addItem (MainMenuIds::fullScreen, isFullScreen() ? "Exit full screen" : "Full screen");
    menu.addItem (MainMenuIds::resetStuckNotes, "Reset stuck notes");
    // While the tab's own controls fit in the top bar, the menu ends here and offers no source
    // items.
    if (! sourceControlsCollapsed)
        return menu;

    menu.addSeparator();
    auto* manager = findStandaloneDeviceManager();
    switch (sourceMode)
    {
        case pluginTab:
            addPluginItems (menu, mainMenuPluginIds);
            break;
        case midiTab:
            // The limit keeps the device ids inside the block reserved for them, since several
            // kinds of item share this menu's id range.
            DeviceMenuItems::addMidiInputs (menu, inputs, manager, MainMenuIds::firstMidiInput, MainMenuIds::maxDevices);
            break;
        case fileTab:
            addMidiFileItems (menu, false);
            break;
        case audioTab:
            // Without a device manager, as in the plug-in, or without a current device type, no
            // output items are added.
            if (auto* type = manager != nullptr ? manager->getCurrentDeviceTypeObject() : nullptr)
                DeviceMenuItems::addOutputs (menu, *type, audioProcessor.audioOutputDevicePin, MainMenuIds::systemDefaultOutput,
                                             MainMenuIds::firstOutput, MainMenuIds::maxDevices);
            break;
        default:
            break;
    }
    return menu;
}

// The callback runs after showMainMenu has returned, so it holds its own copy of the list.
std::function<void (int)> AudioPluginAudioProcessorEditor::mainMenuCallback (juce::Array<juce::MidiDeviceInfo> listed)
{
    return weakMenuCallback (*this, [listed] (auto& editor, int result) { editor.handleMainMenuResult (result, listed); });
}

void AudioPluginAudioProcessorEditor::handleMainMenuResult (int result, const juce::Array<juce::MidiDeviceInfo>& listed)
{
    // The inputs are counted as listed, but pluginList is counted now, because the load command
    // takes its index in the current list.
    const MainMenuContext context { findStandaloneDeviceManager() != nullptr, listed.size(), pluginList.size() };
    runMenuCommand (decodeMainMenuResult (result, context), listed);
}
