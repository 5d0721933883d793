#pragma once
#include "engine/devices/midi/MidiDevices.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// MIDI devices for tests: inputs and outputs that appear, vanish and refuse to open, input ports
// that deliver what the test sends, output ports that note what leaves them, and a device
// manager's enable state and default output.
// Installed with install(), which hands MidiDevices a forwarder to this object: declare the fake
// before anything that opens its devices. Its destructor puts back the devices it replaced, so
// fakes nest: the last one installed goes first.
class FakeMidiDevices
{
public:
    struct Port;
    class OutputPort;

    FakeMidiDevices() = default;
    ~FakeMidiDevices();

    /** One block handed to an output port: its messages with their sample positions. */
    struct HandedOverBlock
    {
        std::vector<std::pair<int, juce::MidiMessage>> events;
        double startMilliseconds = 0.0, sampleRate = 0.0;
    };

    /** Makes these fakes the program's MIDI devices until another install or this fake goes. */
    void install();

    void addInput (const juce::String& name, const juce::String& identifier) { inputs.add ({ name, identifier }); }
    void addOutput (const juce::String& name, const juce::String& identifier) { outputs.add ({ name, identifier }); }
    void removeInput (const juce::String& identifier);
    void removeOutput (const juce::String& identifier);
    /** A port that is listed but cannot be opened, by the program or by the manager. */
    void refuseToOpen (const juce::String& identifier) { refused.addIfNotAlreadyThere (identifier); }
    void allowToOpen (const juce::String& identifier) { refused.removeString (identifier); }

    /** Delivers a message on the open, started port of that device; false when there is none. */
    bool send (const juce::String& identifier, const juce::MidiMessage& message);

    /** How many ports of the device are open now, and were ever opened. */
    int openPortCount (const juce::String& identifier) const;
    int timesOpened (const juce::String& identifier) const;

    // Output ports, like JUCE's: a message sent now leaves at once; a handed-over block waits on the
    // port's own thread until each message is due, and stopping that thread drops what it still
    // holds. What left and what was handed over are kept per device after its port has closed.
    // Any thread.

    /** Every message that left the device, in the order it left. */
    std::vector<juce::MidiMessage> sentTo (const juce::String& identifier) const;
    std::vector<HandedOverBlock> blocksHandedTo (const juce::String& identifier) const;
    void forgetSent();

    /** Called on the sending thread after each message that was sent at once has left: a slow
        port, for example. */
    std::function<void (const juce::MidiMessage&)> onSentNow;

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

    bool isListedOutput (const juce::String& identifier) const
    {
        return std::any_of (outputs.begin(), outputs.end(), [&] (const auto& info) { return info.identifier == identifier; });
    }

    void noteSent (const juce::String& identifier, const juce::MidiMessage& message)
    {
        const std::scoped_lock lock (logMutex);
        sent[identifier].push_back (message);
    }

    void noteHandedOver (const juce::String& identifier, HandedOverBlock block)
    {
        const std::scoped_lock lock (logMutex);
        handedOver[identifier].push_back (std::move (block));
    }

    /** What install replaced; put back by the destructor. */
    std::unique_ptr<MidiDevices> replaced;
    bool installed = false;

    juce::Array<Port*> openPorts;
    std::map<juce::String, int> openCounts;

    mutable std::mutex logMutex;
    std::map<juce::String, std::vector<juce::MidiMessage>> sent;
    std::map<juce::String, std::vector<HandedOverBlock>> handedOver;

    JUCE_DECLARE_NON_COPYABLE (FakeMidiDevices)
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

class FakeMidiDevices::OutputPort final : public MidiOutputPort
{
public:
    OutputPort (FakeMidiDevices& owner, juce::String id) : devices (owner), identifier (std::move (id)) {}
    ~OutputPort() override { stopBackgroundThread(); }

    void startBackgroundThread() override
    {
        if (! thread.joinable())
        {
            exit = false;
            thread = std::thread ([this] { run(); });
        }
    }

    void stopBackgroundThread() override
    {
        {
            const std::scoped_lock lock (mutex);
            exit = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();

        const std::scoped_lock lock (mutex);
        pending.clear();
    }

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        devices.noteSent (identifier, message);
        if (devices.onSentNow)
            devices.onSentNow (message);
    }

    void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate) override
    {
        HandedOverBlock block { {}, startMilliseconds, sampleRate };
        {
            const std::scoped_lock lock (mutex);
            for (const auto event : buffer)
            {
                const auto message = event.getMessage();
                block.events.emplace_back (event.samplePosition, message);
                pending.emplace (startMilliseconds + 1000.0 * event.samplePosition / sampleRate, message);
            }
        }
        devices.noteHandedOver (identifier, std::move (block));
        wake.notify_all();
    }

private:
    void run()
    {
        std::unique_lock lock (mutex);
        while (! exit)
        {
            if (pending.empty())
            {
                wake.wait (lock);
                continue;
            }

            const auto due = pending.begin()->first;
            const auto now = juce::Time::getMillisecondCounterHiRes();
            if (due > now)
            {
                wake.wait_for (lock, std::chrono::duration<double, std::milli> (due - now));
                continue;
            }

            const auto message = pending.begin()->second;
            pending.erase (pending.begin());
            lock.unlock();
            devices.noteSent (identifier, message);
            lock.lock();
        }
    }

    FakeMidiDevices& devices;
    juce::String identifier;
    std::mutex mutex;
    std::condition_variable wake;
    bool exit = false;
    /** By due time; messages due together keep the order they were handed over in. */
    std::multimap<double, juce::MidiMessage> pending;
    std::thread thread;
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

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override
    {
        if (! owner.isListedOutput (identifier) || owner.refused.contains (identifier))
            return nullptr;
        ++owner.openCounts[identifier];
        return std::make_unique<OutputPort> (owner, identifier);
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
    auto before = MidiDevices::install (std::make_unique<Devices> (*this));
    // A second install replaces only this fake's own forwarder.
    if (! std::exchange (installed, true))
        replaced = std::move (before);
}

inline FakeMidiDevices::~FakeMidiDevices()
{
    if (installed)
        MidiDevices::install (std::move (replaced));
}

inline void FakeMidiDevices::removeInput (const juce::String& identifier)
{
    inputs.removeIf ([&] (const juce::MidiDeviceInfo& info) { return info.identifier == identifier; });
}

inline void FakeMidiDevices::removeOutput (const juce::String& identifier)
{
    outputs.removeIf ([&] (const juce::MidiDeviceInfo& info) { return info.identifier == identifier; });
}

inline std::vector<juce::MidiMessage> FakeMidiDevices::sentTo (const juce::String& identifier) const
{
    const std::scoped_lock lock (logMutex);
    const auto found = sent.find (identifier);
    return found == sent.end() ? std::vector<juce::MidiMessage>() : found->second;
}

inline std::vector<FakeMidiDevices::HandedOverBlock> FakeMidiDevices::blocksHandedTo (const juce::String& identifier) const
{
    const std::scoped_lock lock (logMutex);
    const auto found = handedOver.find (identifier);
    return found == handedOver.end() ? std::vector<HandedOverBlock>() : found->second;
}

inline void FakeMidiDevices::forgetSent()
{
    const std::scoped_lock lock (logMutex);
    sent.clear();
    handedOver.clear();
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
