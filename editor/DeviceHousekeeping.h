#pragma once
#include "editor/AudioCallbackWatchdog.h"
#include "editor/EditorClock.h"
#include "engine/devices/midi/MidiInputHousekeeping.h"
#include "processor/OutputDevicePin.h"

class AudioPluginAudioProcessor;

// What keeps the standalone program's devices working as the heartbeat runs: the stall watchdog
// that restarts an audio device whose callback stands still (longer for a device that has just
// started, or whose sound server answers again after a silence), the audio output kept on the
// pinned device, the MIDI inputs kept enabled, the input device opened again once its sound
// server or the device itself is back, and the resumption after a wall-clock gap (sleep, stall);
// the capture sources' statistics and the stuck-note reset in both deliverables. In the plug-in
// the host manages the devices and the device methods do nothing. Message thread only.
class DeviceHousekeeping
{
public:
    DeviceHousekeeping (AudioPluginAudioProcessor& processor, const EditorClock& clock);

    //==============================================================================
    /** Logs which output device is open and whether it follows the pin or the system default. */
    void logAudioOutputStatus();
    /** Keeps the output on the pinned device, or adopts the open one; true when it tried a switch. */
    bool applyPinnedOutputDevice();
    /** Pins an output device by name (empty: follow the system default), saves and applies it. */
    void setPinnedOutputDevice (const juce::String& name);
    /** Why the output check's last switch left no device open; empty once one is open. */
    const juce::String& getLastOutputOpenError() const noexcept { return outputPin.getLastOpenError(); }

    /** Enables new MIDI inputs, releases vanished ones and keeps the user's choices. */
    void reconcileMidiInputs();
    void setMidiInputEnabled (const juce::String& identifier, bool enabled);

    /** After a wall-clock gap of more than 5 s between ticks (sleep, stall): releases every note,
        restarts the watchdog and the device checks, and reconsiders every device. */
    void resumeAfterGap (juce::int64 gapMilliseconds);

    /** Asks the audio thread to release every note; 150 ms later logs how many it released and
        hands the report to onStuckNotesReport. */
    void resetStuckNotes();

    //==============================================================================
    // Heartbeat steps, in their order within a tick; the standalone program's alone run the
    // output check, the watchdog, the MIDI inputs and the input device.
    void checkForStall();
    void checkOutputDevice();
    void watchAudioCallback();
    void reconcileMidiInputsWhenDue();
    /** Reopens the input device once its sound server answers and runs, or the device is there,
        after its open waited for them or the device stopped under its server. */
    void keepInputOpenWhenDue();
    void logBridgeStatistics();

    //==============================================================================
    /** The devices changed what the source controls show. */
    std::function<void()> onDevicesChanged;
    std::function<void (const juce::String& report)> onStuckNotesReport;

private:
    void devicesChanged();
    void reportReleasedNotes (juce::uint32 countBefore);

    AudioPluginAudioProcessor& audioProcessor;
    const EditorClock& clock;
    OutputDevicePin outputPin;
    MidiInputHousekeeping midiInputs;
    AudioCallbackWatchdog callbackWatchdog;

    juce::int64 lastTickTime = 0;
    bool firstTickDone = false;
    int pinCheckTicks = 30;     // so that the checks run on ticks 1, 31, 91, 151, ...
    int midiTicks = 0, inputTicks = 0, statisticsTicks = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DeviceHousekeeping)
    JUCE_DECLARE_NON_COPYABLE (DeviceHousekeeping)
};
