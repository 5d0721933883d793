/*
 * Brings the device manager's enabled inputs in line with the user's choices, one pass at a time.
 * A pass drops the default output, releases inputs that vanished, switches off again what the user
 * had switched off, and then decides on each input not yet known. Three identifier lists carry the
 * state between passes, and setEnabled changes the same lists when the user chooses. An identifier
 * is never both in the enabled and in the user-disabled list.
 */
#include "engine/devices/midi/MidiInputHousekeeping.h"
#include "engine/devices/midi/MidiDevices.h"
#include "engine/support/Log.h"

#include <algorithm>

namespace
{
bool isAvailable (const juce::Array<juce::MidiDeviceInfo>& available, const juce::String& identifier)
{
    return std::any_of (available.begin(), available.end(),
                        [&] (const juce::MidiDeviceInfo& info) { return info.identifier == identifier; });
}

/** The name of the output with that identifier; empty when there is none. */
juce::String sendPortName (const juce::String& hardwareMidiOutId)
{
    if (hardwareMidiOutId.isEmpty())
        return {};
    for (const auto& output : MidiDevices::get().getOutputs())
        if (output.identifier == hardwareMidiOutId)
            return output.name;
    return {};
}
} // namespace

bool MidiInputHousekeeping::reconcile (juce::AudioDeviceManager& manager, const juce::String& hardwareMidiOutId)
{
    clearDefaultOutput (manager);
    // The send port is given as an output identifier, but inputs are compared with it by name. If
    // no such output is present the name stays empty, and the loop guard then refuses nothing.
    const auto sendPort = sendPortName (hardwareMidiOutId);
    const auto available = MidiDevices::get().getInputs();

    releaseVanishedInputs (manager, available);
    reassertUserDisabledInputs (manager);

    bool triedToEnable = false;
    for (const auto& input : available)
    {
        // A known input is passed over by this loop until it vanishes or forgetKnownInputs clears
        // the list, so each decision is made and logged once.
        if (knownMidiInputs.contains (input.identifier))
            continue;

        if (userDisabledMidiInputs.contains (input.identifier))
        {
            knownMidiInputs.add (input.identifier);
        }
        else if (sendPort.isNotEmpty() && sendPort == input.name)
        {
            logLine ("MIDI: not auto-enabling '" + input.name + "' -- it is the port Sonolume transmits to (feedback loop guard)");
            knownMidiInputs.add (input.identifier);
        }
        else
        {
            enableNewInput (manager, input);
            // Set whether or not the input opened: the result reports an attempt, not a success.
            triedToEnable = true;
        }
    }
    return triedToEnable;
}

void MidiInputHousekeeping::setEnabled (juce::AudioDeviceManager& manager, const juce::String& identifier, bool enabled)
{
    if (identifier.isEmpty())
        return;

    // The manager is told first, then the lists take the user's choice without asking whether the
    // port really opened.
    MidiDevices::get().setInputEnabled (manager, identifier, enabled);
    if (enabled)
    {
        userDisabledMidiInputs.removeString (identifier);
        enabledMidiInputs.addIfNotAlreadyThere (identifier);
    }
    else
    {
        userDisabledMidiInputs.addIfNotAlreadyThere (identifier);
        enabledMidiInputs.removeString (identifier);
    }
    // Known after either choice, so the next pass does not decide anew on an input that is still
    // present.
    knownMidiInputs.addIfNotAlreadyThere (identifier);
    logLine ("MIDI: user " + juce::String (enabled ? "enabled" : "disabled") + " input '" + identifier + "'");
}

void MidiInputHousekeeping::clearDefaultOutput (juce::AudioDeviceManager& manager)
{
    auto& devices = MidiDevices::get();
    const auto output = devices.getDefaultOutput (manager);
    if (output.isEmpty())
        return;

    logLine ("MIDI: clearing a default MIDI output ('" + output + "') -- Sonolume does not use one, and it forms a "
             "feedback loop through a loopback port");
    devices.setDefaultOutput (manager, {});
}

void MidiInputHousekeeping::releaseVanishedInputs (juce::AudioDeviceManager& manager,
                                                   const juce::Array<juce::MidiDeviceInfo>& available)
{
    // Walks backwards, as a removal moves only later entries, which were already visited: removing
    // index 1 of 3 shifts the old index 2 down, and the walk goes on at 0. An input forgotten here
    // counts as new when it returns. The user-disabled list is not pruned, so a choice to switch
    // an input off survives unplugging.
    for (int i = knownMidiInputs.size(); --i >= 0;)
        if (! isAvailable (available, knownMidiInputs[i]))
            knownMidiInputs.remove (i);

    for (int i = enabledMidiInputs.size(); --i >= 0;)
    {
        const auto identifier = enabledMidiInputs[i];
        if (isAvailable (available, identifier))
            continue;

        // The manager's own state has to be cleared too: if it still reported the input as enabled
        // when the device came back, enableNewInput would skip switching it on.
        MidiDevices::get().setInputEnabled (manager, identifier, false);
        logLine ("MIDI: input gone, released '" + identifier + "'");
        enabledMidiInputs.remove (i);
    }
}

// JUCE reopens every input it had enabled when the device list changes, the user's "off" included.
void MidiInputHousekeeping::reassertUserDisabledInputs (juce::AudioDeviceManager& manager)
{
    auto& devices = MidiDevices::get();
    for (const auto& identifier : userDisabledMidiInputs)
    {
        // Acts only where the manager reports the input as enabled, so an ordinary pass neither
        // touches the manager nor logs here.
        if (! devices.isInputEnabled (manager, identifier))
            continue;

        devices.setInputEnabled (manager, identifier, false);
        enabledMidiInputs.removeString (identifier);
        logLine ("MIDI: re-asserting user-disabled input '" + identifier + "' -- JUCE re-opened it on a device-list change");
    }
}

// An input that fails to open stays unknown, so the next pass tries it again.
void MidiInputHousekeeping::enableNewInput (juce::AudioDeviceManager& manager, const juce::MidiDeviceInfo& input)
{
    auto& devices = MidiDevices::get();
    if (! devices.isInputEnabled (manager, input.identifier))
        devices.setInputEnabled (manager, input.identifier, true);

    // Switching on returns no result, so the state is read back to learn whether the input opened.
    if (! devices.isInputEnabled (manager, input.identifier))
    {
        logLine ("MIDI: FAILED to open input '" + input.name + "' -- will retry");
        return;
    }

    // A plain add makes no duplicate, as reconcile passes only inputs that are not in the known
    // list.
    knownMidiInputs.add (input.identifier);
    enabledMidiInputs.addIfNotAlreadyThere (input.identifier);
    logLine ("MIDI: enabled input '" + input.name + "'");
}
