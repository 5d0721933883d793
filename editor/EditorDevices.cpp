#include "editor/Editor.h"
#include "engine/devices/MidiDevices.h"
#include "engine/processor/Processor.h"
#include "engine/processor/StandaloneDeviceManagerHook.h"
#include "engine/support/Log.h"

// The standalone program's devices: the audio output kept on the pinned device, the MIDI inputs
// kept enabled, and their two menus. In the plug-in the host manages the devices and these
// methods do nothing (the menus say so).

namespace
{
constexpr int deviceCheckPeriodTicks = 60;     // about once a second

// Menu item identifiers.
constexpr int hostManagesAudioItem = 1, noMidiInputsItem = 1;
constexpr int systemDefaultItem = 99, firstDeviceItem = 100;
} // namespace

//==============================================================================
void AudioPluginAudioProcessorEditor::logAudioOutputStatus()
{
    if (auto* manager = findStandaloneDeviceManager())
        outputPin.logStatus (*manager);
}

bool AudioPluginAudioProcessorEditor::applyPinnedOutputDevice()
{
    auto* manager = findStandaloneDeviceManager();
    return manager != nullptr && outputPin.apply (*manager);
}

void AudioPluginAudioProcessorEditor::setPinnedOutputDevice (const juce::String& name)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // The user's choice ends a pending adoption; otherwise the save would leave the pin out.
    audioProcessor.adoptOutputPinPending = false;
    audioProcessor.audioOutputDevicePin = name;
    audioProcessor.saveGlobalPrefs();
    outputPin.resetFailures();
    applyPinnedOutputDevice();
    refreshSourceControls();
}

void AudioPluginAudioProcessorEditor::reconcileMidiInputs()
{
    if (auto* manager = findStandaloneDeviceManager())
        if (midiInputs.reconcile (*manager, audioProcessor.hardwareMidiOutId))
            refreshSourceControls();
}

void AudioPluginAudioProcessorEditor::setMidiInputEnabled (const juce::String& identifier, bool enabled)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* manager = findStandaloneDeviceManager();
    if (manager == nullptr || identifier.isEmpty())
        return;

    midiInputs.setEnabled (*manager, identifier, enabled);
    refreshSourceControls();
}

// Notes held through the gap are released by the panic: a device-manager input is only disabled
// when it vanished, which does not release its notes by itself.
void AudioPluginAudioProcessorEditor::resumeAfterGap (juce::int64 gapMilliseconds)
{
    logLine ("Resumed after a " + juce::String ((double) gapMilliseconds / 1000.0, 1)
             + " s gap (sleep or stall) -- releasing notes and re-reconciling devices");
    audioProcessor.panicRequested = true;
    stallTicks = 0;
    restartAttempts = 0;
    outputPin.forgetAttempts();
    pinCheckTicks = 0;
    midiTicks = 0;
    midiInputs.forgetKnownInputs();
}

//==============================================================================
void AudioPluginAudioProcessorEditor::checkOutputDevice()
{
    const auto firstTick = ! firstTickDone;
    firstTickDone = true;
    if (! firstTick && ++pinCheckTicks % deviceCheckPeriodTicks != 0)
        return;

    if (! audioProcessor.isAnyTakeRunning() && applyPinnedOutputDevice())
        refreshSourceControls();
    if (firstTick)
        logAudioOutputStatus();
}

void AudioPluginAudioProcessorEditor::reconcileMidiInputsWhenDue()
{
    if (++midiTicks % deviceCheckPeriodTicks == 0)
        reconcileMidiInputs();
}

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
    {
        menu.addItem (hostManagesAudioItem, "Audio device is managed by the host", false);
        return menu;
    }

    auto* type = manager->getCurrentDeviceTypeObject();
    if (type == nullptr)
        return menu;

    const auto outputs = OutputDevicePin::scanOutputs (*type);
    const auto defaultName = outputs.defaultName();
    const auto& pin = audioProcessor.audioOutputDevicePin;
    menu.addItem (systemDefaultItem, defaultName.isNotEmpty() ? "System default (" + defaultName + ")" : juce::String ("System default"),
                  true, pin.isEmpty());
    menu.addSeparator();
    for (int i = 0; i < outputs.names.size(); ++i)
        menu.addItem (firstDeviceItem + i, outputs.names[i], true, outputs.names[i] == pin);
    return menu;
}

std::function<void (int)> AudioPluginAudioProcessorEditor::audioDeviceMenuCallback()
{
    return [editor = SafePointer (this)] (int result)
    {
        if (editor != nullptr)
            editor->handleAudioDeviceMenuResult (result);
    };
}

void AudioPluginAudioProcessorEditor::handleAudioDeviceMenuResult (int result)
{
    if (result == systemDefaultItem)
    {
        setPinnedOutputDevice ({});
        return;
    }

    auto* manager = findStandaloneDeviceManager();
    auto* type = manager != nullptr ? manager->getCurrentDeviceTypeObject() : nullptr;
    if (result < firstDeviceItem || type == nullptr)
        return;

    // The list may have changed while the menu was open.
    const auto names = type->getDeviceNames (false);
    if (juce::isPositiveAndBelow (result - firstDeviceItem, names.size()))
        setPinnedOutputDevice (names[result - firstDeviceItem]);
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
    auto* manager = findStandaloneDeviceManager();
    for (int i = 0; i < inputs.size(); ++i)
    {
        const auto enabled = manager != nullptr && MidiDevices::get().isInputEnabled (*manager, inputs[i].identifier);
        menu.addItem (firstDeviceItem + i, inputs[i].name, manager != nullptr, enabled);
    }

    if (inputs.isEmpty())
        menu.addItem (noMidiInputsItem, "No MIDI inputs", false);
    return menu;
}

std::function<void (int)> AudioPluginAudioProcessorEditor::midiInputsMenuCallback (juce::Array<juce::MidiDeviceInfo> listed)
{
    return [editor = SafePointer (this), listed] (int result)
    {
        if (editor != nullptr)
            editor->handleMidiInputsMenuResult (result, listed);
    };
}

void AudioPluginAudioProcessorEditor::handleMidiInputsMenuResult (int result, const juce::Array<juce::MidiDeviceInfo>& listed)
{
    auto* manager = findStandaloneDeviceManager();
    const auto index = result - firstDeviceItem;
    if (manager == nullptr || result < firstDeviceItem || ! juce::isPositiveAndBelow (index, listed.size()))
        return;

    const auto& identifier = listed.getReference (index).identifier;
    setMidiInputEnabled (identifier, ! MidiDevices::get().isInputEnabled (*manager, identifier));
}
