#pragma once
#include "tests/editor/WrapperManagerHook.h"
#include "tests/engine/devices/FakeAudioDevices.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"

// The standalone wrapper's devices as the editor finds them: the hook hands out a device manager
// with the fake audio type, and the fake MIDI devices are installed. Make it before the editor,
// so that it outlives it; one at a time.
struct WrapperDevices
{
    explicit WrapperDevices (const juce::StringArray& outputNames = {}, const juce::String& typeName = "Test")
        : audio (outputNames, typeName)
    {
        midi.install();
    }

    FakeAudioDeviceType& type() const { return *audio.type; }

    /** Whether the manager has the MIDI input enabled. */
    bool midiEnabled (const juce::String& identifier) const
    {
        const auto found = midi.managerEnabled.find (identifier);
        return found != midi.managerEnabled.end() && found->second;
    }

    FakeMidiDevices midi;
    FakeAudioDevices audio;
    const WrapperManagerHook hook { audio.manager };
};
