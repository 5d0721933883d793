/*
 * Appends device entries to a menu that the caller owns and shows. An entry's id is firstId plus
 * its list index, so with firstId 100 the third device gets 102 and the caller subtracts firstId
 * to find it again.
 */
#include "editor/menus/DeviceMenuItems.h"
#include "engine/devices/midi/MidiDevices.h"
#include "processor/OutputDevicePin.h"

namespace DeviceMenuItems
{
void addMidiInputs (juce::PopupMenu& menu, const juce::Array<juce::MidiDeviceInfo>& inputs,
                    juce::AudioDeviceManager* manager, int firstId, int limit)
{
    for (int i = 0; i < juce::jmin (inputs.size(), limit); ++i)
    {
        const auto enabled = manager != nullptr && MidiDevices::get().isInputEnabled (*manager, inputs[i].identifier);
        menu.addItem (firstId + i, inputs[i].name, manager != nullptr, enabled);
    }
}

void addOutputs (juce::PopupMenu& menu, juce::AudioIODeviceType& type, const juce::String& pin,
                 int defaultId, int firstId, int limit)
{
    const auto outputs = OutputDevicePin::scanOutputs (type);
    const auto defaultName = outputs.defaultName();
    menu.addItem (defaultId, defaultName.isNotEmpty() ? "System default (" + defaultName + ")" : juce::String ("System default"),
                  true, pin.isEmpty());
    menu.addSeparator();
    // The pin is matched by name. A pinned device that is not in the scan leaves the whole list
    // unticked, the system default included.
    for (int i = 0; i < juce::jmin (outputs.names.size(), limit); ++i)
        menu.addItem (firstId + i, outputs.names[i], true, outputs.names[i] == pin);
}
} // namespace DeviceMenuItems
