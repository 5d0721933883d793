#include "editor/Editor.h"
#include "editor/menus/DeviceMenuItems.h"
#include "editor/menus/WeakMenuCallback.h"
#include "engine/devices/MidiDevices.h"
#include "processor/Processor.h"
#include "processor/StandaloneDeviceManagerHook.h"

// The menus behind the "Audio" and "MIDI in" buttons, and the result handling that the main
// menu's collapsed device sections share with them. In the plug-in the host manages the devices:
// the menus say so or list the inputs disabled.

namespace
{
constexpr int hostManagesAudioItem = 1, noMidiInputsItem = 1;
constexpr int systemDefaultItem = 99, firstDeviceItem = 100;
} // namespace

//==============================================================================
void AudioPluginAudioProcessorEditor::showAudioDeviceMenu()
{
    createAudioDeviceMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&audioButton),
                                           audioDeviceMenuCallback());
}

juce::PopupMenu AudioPluginAudioProcessorEditor::createAudioDeviceMenu()
{
    juce::PopupMenu menu;
    auto* manager = findStandaloneDeviceManager();
    if (manager == nullptr)
        menu.addItem (hostManagesAudioItem, "Audio device is managed by the host", false);
    else if (auto* type = manager->getCurrentDeviceTypeObject())
        DeviceMenuItems::addOutputs (menu, *type, audioProcessor.audioOutputDevicePin, systemDefaultItem, firstDeviceItem);
    return menu;
}

std::function<void (int)> AudioPluginAudioProcessorEditor::audioDeviceMenuCallback()
{
    return weakMenuCallback (*this, [] (auto& editor, int result) { editor.handleAudioDeviceMenuResult (result); });
}

void AudioPluginAudioProcessorEditor::handleAudioDeviceMenuResult (int result)
{
    if (result == systemDefaultItem)
        setPinnedOutputDevice ({});
    else if (result >= firstDeviceItem)
        pinListedOutput (result - firstDeviceItem);
}

// The list may have changed while the menu was open: the index is taken in a fresh one.
void AudioPluginAudioProcessorEditor::pinListedOutput (int index)
{
    auto* manager = findStandaloneDeviceManager();
    auto* type = manager != nullptr ? manager->getCurrentDeviceTypeObject() : nullptr;
    if (type == nullptr)
        return;

    const auto names = type->getDeviceNames (false);
    if (juce::isPositiveAndBelow (index, names.size()))
        setPinnedOutputDevice (names[index]);
}

//==============================================================================
void AudioPluginAudioProcessorEditor::showMidiInputsMenu()
{
    const auto inputs = MidiDevices::get().getInputs();
    createMidiInputsMenu (inputs).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&midiInButton),
                                                 midiInputsMenuCallback (inputs));
}

juce::PopupMenu AudioPluginAudioProcessorEditor::createMidiInputsMenu (const juce::Array<juce::MidiDeviceInfo>& inputs)
{
    juce::PopupMenu menu;
    DeviceMenuItems::addMidiInputs (menu, inputs, findStandaloneDeviceManager(), firstDeviceItem);
    if (inputs.isEmpty())
        menu.addItem (noMidiInputsItem, "No MIDI inputs", false);
    return menu;
}

std::function<void (int)> AudioPluginAudioProcessorEditor::midiInputsMenuCallback (juce::Array<juce::MidiDeviceInfo> listed)
{
    return weakMenuCallback (*this, [listed] (auto& editor, int result) { editor.handleMidiInputsMenuResult (result, listed); });
}

void AudioPluginAudioProcessorEditor::handleMidiInputsMenuResult (int result, const juce::Array<juce::MidiDeviceInfo>& listed)
{
    if (result >= firstDeviceItem)
        toggleListedMidiInput (listed, result - firstDeviceItem);
}

// The index is the one the menu showed, in the list it showed, even when the devices changed since.
void AudioPluginAudioProcessorEditor::toggleListedMidiInput (const juce::Array<juce::MidiDeviceInfo>& listed, int index)
{
    auto* manager = findStandaloneDeviceManager();
    if (manager == nullptr || ! juce::isPositiveAndBelow (index, listed.size()))
        return;

    const auto& identifier = listed.getReference (index).identifier;
    setMidiInputEnabled (identifier, ! MidiDevices::get().isInputEnabled (*manager, identifier));
}
