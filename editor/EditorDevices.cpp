#include "editor/Editor.h"
#include "processor/Processor.h"
#include "processor/StandaloneDeviceManagerHook.h"
#include "engine/support/Log.h"

// The standalone program's devices: the audio output kept on the pinned device and the MIDI inputs
// kept enabled (their menus are in menus/EditorDeviceMenus.cpp). In the plug-in the host manages
// the devices and these methods do nothing.

namespace
{
constexpr int deviceCheckPeriodTicks = 60;     // about once a second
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
