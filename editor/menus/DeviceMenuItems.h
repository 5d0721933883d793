#pragma once
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>

// The device items that the "MIDI in" and "Audio" menus and the main menu's collapsed MIDI and
// AUD sections share; each menu gives its own ids. Message thread.
namespace DeviceMenuItems
{
constexpr int unlimited = std::numeric_limits<int>::max();

/** One item per input from firstId on, at most limit of them: enabled only with a device
    manager, ticked when the manager has the input enabled. */
void addMidiInputs (juce::PopupMenu& menu, const juce::Array<juce::MidiDeviceInfo>& inputs,
                    juce::AudioDeviceManager* manager, int firstId, int limit = unlimited);

/** After a rescan of the type: defaultId "System default (name)" ("System default" when the
    default has no name), ticked while nothing is pinned; a separator; one item per output from
    firstId on, at most limit of them, ticked when it is the pinned one. */
void addOutputs (juce::PopupMenu& menu, juce::AudioIODeviceType& type, const juce::String& pin,
                 int defaultId, int firstId, int limit = unlimited);
} // namespace DeviceMenuItems
