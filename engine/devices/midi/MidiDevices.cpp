/*
 * Implements the MIDI device interface on top of JUCE: listing and opening go to juce::MidiInput
 * and juce::MidiOutput, while the enable state and default output are read and set on the device
 * manager passed in. An opened JUCE device is wrapped in a port object that owns it and forwards
 * each call to it. The implementation in use sits in one slot for the whole process, which get
 * reads and install swaps.
 */
#include "engine/devices/midi/MidiDevices.h"

#include <utility>

namespace
{
class JuceMidiInputPort final : public MidiInputPort
{
public:
    explicit JuceMidiInputPort (std::unique_ptr<juce::MidiInput> in) : input (std::move (in)) {}

    void start() override { input->start(); }
    void stop() override { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

class JuceMidiOutputPort final : public MidiOutputPort
{
public:
    explicit JuceMidiOutputPort (std::unique_ptr<juce::MidiOutput> out) : output (std::move (out)) {}

    void startBackgroundThread() override { output->startBackgroundThread(); }
    void stopBackgroundThread() override { output->stopBackgroundThread(); }
    void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

    void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate) override
    {
        output->sendBlockOfMessages (buffer, startMilliseconds, sampleRate);
    }

private:
    std::unique_ptr<juce::MidiOutput> output;
};

class JuceMidiDevices final : public MidiDevices
{
public:
    juce::Array<juce::MidiDeviceInfo> getInputs() override { return juce::MidiInput::getAvailableDevices(); }
    juce::Array<juce::MidiDeviceInfo> getOutputs() override { return juce::MidiOutput::getAvailableDevices(); }

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) override
    {
        // A device that JUCE could not open is turned into a null port here, so a port object
        // always holds a device and its methods can forward without a check.
        if (auto input = juce::MidiInput::openDevice (identifier, callback))
            return std::make_unique<JuceMidiInputPort> (std::move (input));
        return nullptr;
    }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override
    {
        if (auto output = juce::MidiOutput::openDevice (identifier))
            return std::make_unique<JuceMidiOutputPort> (std::move (output));
        return nullptr;
    }

    bool isInputEnabled (juce::AudioDeviceManager& manager, const juce::String& identifier) override
    {
        return manager.isMidiInputDeviceEnabled (identifier);
    }

    void setInputEnabled (juce::AudioDeviceManager& manager, const juce::String& identifier, bool enabled) override
    {
        manager.setMidiInputDeviceEnabled (identifier, enabled);
    }

    juce::String getDefaultOutput (juce::AudioDeviceManager& manager) override
    {
        return manager.getDefaultMidiOutputIdentifier();
    }

    void setDefaultOutput (juce::AudioDeviceManager& manager, const juce::String& identifier) override
    {
        manager.setDefaultMidiOutputDevice (identifier);
    }
};

// Returns the owning pointer itself by reference, so that install can replace what it holds.
// JUCE's devices are made on the first call, even if that call comes from install, which then
// hands them back.
std::unique_ptr<MidiDevices>& current()
{
    static std::unique_ptr<MidiDevices> devices = std::make_unique<JuceMidiDevices>();
    return devices;
}
} // namespace

MidiDevices& MidiDevices::get()
{
    // The reference is good only while the installed object lives: after an install, whoever
    // received the old devices decides when they go.
    return *current();
}

std::unique_ptr<MidiDevices> MidiDevices::install (std::unique_ptr<MidiDevices> devices)
{
    // The slot must never become null, as get dereferences it unchecked.
    jassert (devices != nullptr);
    return std::exchange (current(), std::move (devices));
}
