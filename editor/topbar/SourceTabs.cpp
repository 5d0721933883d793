/*
 * Fills and places the source selector and the two device buttons, and turns a pick in a button's
 * menu into a call of a callback that the owner sets. Both menus take the same path: the items are
 * built, shown without blocking, and the result id is decoded back into a device. No device is
 * opened or enabled here; the choice leaves as a name or an identifier through onOutputChosen or
 * onMidiInputToggled. Setting or restoring the tab only stores it, so refresh and then layOut must
 * follow before the bar shows it.
 */
#include "editor/topbar/SourceTabs.h"
#include "editor/menus/DeviceMenuItems.h"
#include "editor/menus/WeakMenuCallback.h"
#include "editor/topbar/TopBarMetrics.h"
#include "engine/devices/midi/MidiDevices.h"
#include "processor/Processor.h"
#include "processor/StandaloneDeviceManagerHook.h"

namespace
{
// In the order of SourceTabs::Tab, because the position the selector reports is used as the tab's
// index.
constexpr const char* sourceTabs[] = { "MIDI", "AUD", "PLUG", "FILE" };
using TopBarMetrics::fieldStyle;
using TopBarMetrics::sourceDotColour;
// Offsets from row.mark: the selector ends at 25 + 140 = 165, which leaves 8 px before the button
// at 173.
constexpr int selectorOffset = 25, sourceSelectorWidth = 140, buttonOffset = 173;

// The device menus' ids.
constexpr int hostManagesAudioItem = 1, noMidiInputsItem = 1;
// A device's id is firstDeviceItem plus its index in the list, so 102 is the third device. Fixed
// items must stay below 100 to be told apart.
constexpr int systemDefaultItem = 99, firstDeviceItem = 100;

/** The enabled input's name, the number of enabled inputs, or the plain label. */
juce::String midiInLabel()
{
    auto* manager = findStandaloneDeviceManager();
    if (manager == nullptr)
        return "MIDI in";

    auto& devices = MidiDevices::get();
    juce::StringArray enabled;
    for (const auto& input : devices.getInputs())
        if (devices.isInputEnabled (*manager, input.identifier))
            enabled.add (input.name);

    // Two enabled inputs give "2 MIDI in"; none gives the same plain label as a missing manager.
    if (enabled.size() == 1)
        return enabled[0];
    return enabled.size() > 1 ? juce::String (enabled.size()) + " MIDI in" : juce::String ("MIDI in");
}

juce::String audioLabel()
{
    auto* manager = findStandaloneDeviceManager();
    // A missing manager and a setup without an output both end as an empty name, which becomes
    // "Audio" below.
    const auto output = manager != nullptr ? manager->getAudioDeviceSetup().outputDeviceName : juce::String();
    return output.isNotEmpty() ? output : juce::String ("Audio");
}
} // namespace

SourceTabs::SourceTabs (AudioPluginAudioProcessor& processor, juce::Component& bar) : audioProcessor (processor)
{
    TopBarControls::setUpSelector (sourceModeSelector, sourceTabs, sourceMode);
    // The choice is only passed on: the tab changes when the owner answers by calling
    // setSourceMode.
    sourceModeSelector.onChange = [this] (int index)
    {
        if (onTabChosen)
            onTabChosen (index);
    };
    bar.addAndMakeVisible (sourceModeSelector);

    // The buttons are children of the bar, not of this object, so layOut sets their bounds in the
    // bar's coordinates.
    for (auto* button : { &midiInButton, &audioButton })
    {
        button->setStyle (fieldStyle);
        button->setNoteFontLabel();
        button->setDropDownArrow();
        button->setColourDot (sourceDotColour);
        bar.addAndMakeVisible (*button);
    }
    midiInButton.onClick = [this] { showMidiInputsMenu(); };
    audioButton.onClick = [this] { showAudioDeviceMenu(); };
}

// Showing a file is no choice a layout keeps.
void SourceTabs::setSourceMode (int index)
{
    sourceMode = index;
    // MIDI followed by FILE leaves sourceMode at 3 and savedSourceMode at 0, so a layout stored
    // now keeps MIDI.
    if (index != fileTab)
        savedSourceMode = index;
}

void SourceTabs::restoreSourceMode (int index)
{
    sourceMode = savedSourceMode = index;
}

void SourceTabs::refresh()
{
    // The labels are read from the devices at each call, so a device change needs another refresh
    // to appear.
    TopBarControls::showSelected (sourceModeSelector, sourceMode);
    TopBarControls::showText (midiInButton, midiInLabel());
    TopBarControls::showText (audioButton, audioLabel());
}

//==============================================================================
void SourceTabs::hideButtons()
{
    midiInButton.setVisible (false);
    audioButton.setVisible (false);
}

// Expects hideButtons to have run before: this only ever shows a device button, so the previous
// tab's button would otherwise stay.
void SourceTabs::layOut (const TopBarRow& row, bool collapsed)
{
    sourceModeSelector.setBounds (row.mark + selectorOffset, row.y, sourceSelectorWidth, TopBarMetrics::controlHeight);
    sourceModeSelector.setVisible (true);
    for (auto* button : { &midiInButton, &audioButton })
        button->setIconOnly (row.compact);

    // PLUG and FILE have no device button here; their controls belong to other groups of the bar.
    auto* button = sourceMode == midiTab ? &midiInButton : sourceMode == audioTab ? &audioButton : nullptr;
    if (collapsed || button == nullptr)
        return;

    const auto minimumWidth = row.compact ? 44 : (button == &midiInButton ? 150 : 160);
    // The room in the row wins over the minimum: an ideal width of 130 is raised to 150 for MIDI,
    // then cut to 120 if only 120 is available.
    button->setBounds (row.mark + buttonOffset, row.y, juce::jmin (row.available, juce::jmax (button->getIdealWidth(), minimumWidth)),
                       TopBarMetrics::controlHeight);
    button->setVisible (true);
}

//==============================================================================
void SourceTabs::showAudioDeviceMenu()
{
    createAudioDeviceMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&audioButton),
                                           audioDeviceMenuCallback());
}

juce::PopupMenu SourceTabs::createAudioDeviceMenu()
{
    juce::PopupMenu menu;
    auto* manager = findStandaloneDeviceManager();
    // The item is disabled, so it informs but cannot be chosen. A manager without a current device
    // type leaves the menu empty.
    if (manager == nullptr)
        menu.addItem (hostManagesAudioItem, "Audio device is managed by the host", false);
    else if (auto* type = manager->getCurrentDeviceTypeObject())
        DeviceMenuItems::addOutputs (menu, *type, audioProcessor.settings.audioOutputDevicePin, systemDefaultItem, firstDeviceItem);
    return menu;
}

std::function<void (int)> SourceTabs::audioDeviceMenuCallback()
{
    // The menu closes long after showMenuAsync has returned, and the tabs may be gone by then;
    // hence the weak hold.
    return weakMenuCallback (*this, [] (auto& tabs, int result) { tabs.handleAudioDeviceMenuResult (result); });
}

void SourceTabs::handleAudioDeviceMenuResult (int result)
{
    // A dismissed menu gives 0, which matches neither branch. 103 pins the output at index 3.
    if (result == systemDefaultItem)
        followDefaultOutput();
    else if (result >= firstDeviceItem)
        pinListedOutput (result - firstDeviceItem);
}

// The list may have changed while the menu was open: the index is taken in a fresh one.
void SourceTabs::pinListedOutput (int index)
{
    auto* manager = findStandaloneDeviceManager();
    auto* type = manager != nullptr ? manager->getCurrentDeviceTypeObject() : nullptr;
    if (type == nullptr)
        return;

    // False asks for the output names rather than the inputs. An index past the end of a list that
    // has shrunk is dropped below.
    const auto names = type->getDeviceNames (false);
    if (juce::isPositiveAndBelow (index, names.size()) && onOutputChosen)
        onOutputChosen (names[index]);
}

void SourceTabs::followDefaultOutput()
{
    // The empty name is the signal to follow the system default, not a device.
    if (onOutputChosen)
        onOutputChosen ({});
}

//==============================================================================
void SourceTabs::showMidiInputsMenu()
{
    // One snapshot feeds both the menu and its callback, so an id is decoded against the list the
    // user saw.
    const auto inputs = MidiDevices::get().getInputs();
    createMidiInputsMenu (inputs).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&midiInButton),
                                                 midiInputsMenuCallback (inputs));
}

juce::PopupMenu SourceTabs::createMidiInputsMenu (const juce::Array<juce::MidiDeviceInfo>& inputs)
{
    juce::PopupMenu menu;
    DeviceMenuItems::addMidiInputs (menu, inputs, findStandaloneDeviceManager(), firstDeviceItem);
    if (inputs.isEmpty())
        menu.addItem (noMidiInputsItem, "No MIDI inputs", false);
    return menu;
}

std::function<void (int)> SourceTabs::midiInputsMenuCallback (juce::Array<juce::MidiDeviceInfo> listed)
{
    // Captured by value, since the caller's list is destroyed before the menu returns a result.
    return weakMenuCallback (*this, [listed] (auto& tabs, int result) { tabs.handleMidiInputsMenuResult (result, listed); });
}

void SourceTabs::handleMidiInputsMenuResult (int result, const juce::Array<juce::MidiDeviceInfo>& listed)
{
    if (result >= firstDeviceItem)
        toggleListedMidiInput (listed, result - firstDeviceItem);
}

// The index is the one the menu showed, in the list it showed, even when the devices changed since.
void SourceTabs::toggleListedMidiInput (const juce::Array<juce::MidiDeviceInfo>& listed, int index)
{
    auto* manager = findStandaloneDeviceManager();
    if (manager == nullptr || ! juce::isPositiveAndBelow (index, listed.size()) || ! onMidiInputToggled)
        return;

    const auto& identifier = listed.getReference (index).identifier;
    // The list is the old one, but the enabled state is read now, so the toggle reverses what
    // holds at the click.
    onMidiInputToggled (identifier, ! MidiDevices::get().isInputEnabled (*manager, identifier));
}
