#pragma once
#include <juce_audio_devices/juce_audio_devices.h>

// Keeps the standalone wrapper's enabled MIDI inputs sensible without a settings dialog: new
// inputs are enabled, inputs the user switched off stay off, vanished ones are released, no default
// MIDI output is kept, and the port the program sends to is never enabled by itself (a loopback
// port would feed its own output back). Opens nothing itself: the manager does. Message thread only.
class MidiInputHousekeeping
{
public:
    MidiInputHousekeeping() = default;

    //==============================================================================
    /** One pass over the available inputs; true when it tried to enable at least one. */
    bool reconcile (juce::AudioDeviceManager& manager, const juce::String& hardwareMidiOutId);

    /** The user's choice for one input, remembered for later passes; an empty identifier does nothing. */
    void setEnabled (juce::AudioDeviceManager& manager, const juce::String& identifier, bool enabled);

    /** After a long stall: the next pass reconsiders every input. */
    void forgetKnownInputs() { knownMidiInputs.clear(); }

    /** Inputs already dealt with (enabled, refused as the send port, or switched off by the user). */
    const juce::StringArray& getKnownInputs() const noexcept { return knownMidiInputs; }
    const juce::StringArray& getEnabledInputs() const noexcept { return enabledMidiInputs; }

private:
    void clearDefaultOutput (juce::AudioDeviceManager& manager);
    void releaseVanishedInputs (juce::AudioDeviceManager& manager, const juce::Array<juce::MidiDeviceInfo>& available);
    void reassertUserDisabledInputs (juce::AudioDeviceManager& manager);
    void enableNewInput (juce::AudioDeviceManager& manager, const juce::MidiDeviceInfo& input);

    //==============================================================================
    juce::StringArray knownMidiInputs, enabledMidiInputs, userDisabledMidiInputs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiInputHousekeeping)
};
