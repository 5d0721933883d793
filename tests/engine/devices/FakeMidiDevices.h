#pragma once
#include "engine/devices/MidiDevices.h"

#include <algorithm>
#include <map>

// MIDI devices for tests: inputs and outputs that appear, vanish and refuse to open, ports that
// deliver what the test sends, and a device manager's enable state and default output.
// Installed with install(), which hands MidiDevices a forwarder to this object: declare the fake
// before anything that opens its devices.
class FakeMidiDevices
{
public:
    struct Port;

    /** Makes these fakes the program's MIDI devices until another install. */
    void install();

    void addInput (const juce::String& name, const juce::String& identifier) { inputs.add ({ name, identifier }); }
    void addOutput (const juce::String& name, const juce::String& identifier) { outputs.add ({ name, identifier }); }
    void removeInput (const juce::String& identifier);
    /** An input that is listed but cannot be opened, by the program or by the manager. */
    void refuseToOpen (const juce::String& identifier) { refused.addIfNotAlreadyThere (identifier); }
    void allowToOpen (const juce::String& identifier) { refused.removeString (identifier); }

    /** Delivers a message on the open, started port of that device; false when there is none. */
    bool send (const juce::String& identifier, const juce::MidiMessage& message);

    /** How many ports of the device are open now, and were ever opened. */
    int openPortCount (const juce::String& identifier) const;
    int timesOpened (const juce::String& identifier) const;

    juce::Array<juce::MidiDeviceInfo> inputs, outputs;
    juce::StringArray refused;
    std::map<juce::String, bool> managerEnabled;
    juce::String managerDefaultOutput;

private:
    class Devices;
    bool isListed (const juce::String& identifier) const
    {
        return std::any_of (inputs.begin(), inputs.end(), [&] (const auto& info) { return info.identifier == identifier; });
    }

    juce::Array<Port*> openPorts;
    std::map<juce::String, int> openCounts;
};

struct FakeMidiDevices::Port final : public MidiInputPort
{
    Port (FakeMidiDevices& owner, juce::String id, juce::MidiInputCallback* cb)
        : devices (owner), identifier (std::move (id)), callback (cb) { devices.openPorts.add (this); }
    ~Port() override { devices.openPorts.removeFirstMatchingValue (this); }

    void start() override { started = true; }
    void stop() override { started = false; }

    FakeMidiDevices& devices;
    juce::String identifier;
    juce::MidiInputCallback* callback;
    bool started = false;
};

class FakeMidiDevices::Devices final : public MidiDevices
{
public:
    explicit Devices (FakeMidiDevices& fakes) : owner (fakes) {}

    juce::Array<juce::MidiDeviceInfo> getInputs() override { return owner.inputs; }
    juce::Array<juce::MidiDeviceInfo> getOutputs() override { return owner.outputs; }

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) override
    {
        if (! owner.isListed (identifier) || owner.refused.contains (identifier))
            return nullptr;
        ++owner.openCounts[identifier];
        return std::make_unique<Port> (owner, identifier, callback);
    }

    bool isInputEnabled (juce::AudioDeviceManager&, const juce::String& identifier) override
    {
        const auto found = owner.managerEnabled.find (identifier);
        return found != owner.managerEnabled.end() && found->second;
    }

    void setInputEnabled (juce::AudioDeviceManager&, const juce::String& identifier, bool enabled) override
    {
        // like the manager: an input that cannot be opened stays disabled
        owner.managerEnabled[identifier] = enabled && owner.isListed (identifier) && ! owner.refused.contains (identifier);
    }

    juce::String getDefaultOutput (juce::AudioDeviceManager&) override { return owner.managerDefaultOutput; }
    void setDefaultOutput (juce::AudioDeviceManager&, const juce::String& identifier) override { owner.managerDefaultOutput = identifier; }

private:
    FakeMidiDevices& owner;
};

inline void FakeMidiDevices::install()
{
    MidiDevices::install (std::make_unique<Devices> (*this));
}

inline void FakeMidiDevices::removeInput (const juce::String& identifier)
{
    inputs.removeIf ([&] (const juce::MidiDeviceInfo& info) { return info.identifier == identifier; });
}

inline bool FakeMidiDevices::send (const juce::String& identifier, const juce::MidiMessage& message)
{
    for (auto* port : openPorts)
    {
        if (port->identifier == identifier && port->started)
        {
            port->callback->handleIncomingMidiMessage (nullptr, message);
            return true;
        }
    }
    return false;
}

inline int FakeMidiDevices::openPortCount (const juce::String& identifier) const
{
    int count = 0;
    for (auto* port : openPorts)
        count += port->identifier == identifier ? 1 : 0;
    return count;
}

inline int FakeMidiDevices::timesOpened (const juce::String& identifier) const
{
    const auto found = openCounts.find (identifier);
    return found == openCounts.end() ? 0 : found->second;
}
