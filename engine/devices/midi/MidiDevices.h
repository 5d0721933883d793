#pragma once
#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// One opened MIDI input port. Its callbacks arrive on the port's own thread between start and stop.
// Made and released on the message thread.
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;

    virtual void start() = 0;
    /** After stop returns, no callback runs any more. */
    virtual void stop() = 0;
};

// One opened MIDI output port: messages sent at once, and blocks that its own background thread
// sends when they are due. Made, started, stopped and released on the message thread; blocks may
// be handed over from any one other thread.
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    virtual void startBackgroundThread() = 0;
    /** Drops every scheduled message not sent yet, even one the thread is waiting to send. */
    virtual void stopBackgroundThread() = 0;

    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
    /** Schedules the buffer's messages from the start time (JUCE's high-resolution millisecond
        counter) on, each at its sample position at that rate. */
    virtual void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate) = 0;
};

// Where the program's MIDI devices come from: JUCE's devices in the program, devices that appear,
// vanish and fail to open in tests. The enable state and default output of the standalone
// wrapper's device manager go through here too, since the manager opens its inputs itself.
// Message thread only.
class MidiDevices
{
public:
    virtual ~MidiDevices() = default;

    virtual juce::Array<juce::MidiDeviceInfo> getInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getOutputs() = 0;

    /** The input opened with the callback (not started yet), or nothing when it cannot be opened. */
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier,
                                                      juce::MidiInputCallback* callback) = 0;
    /** The output opened (its background thread not started), or nothing when it cannot be opened. */
    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) = 0;

    virtual bool isInputEnabled (juce::AudioDeviceManager& manager, const juce::String& identifier) = 0;
    virtual void setInputEnabled (juce::AudioDeviceManager& manager, const juce::String& identifier, bool enabled) = 0;
    virtual juce::String getDefaultOutput (juce::AudioDeviceManager& manager) = 0;
    virtual void setDefaultOutput (juce::AudioDeviceManager& manager, const juce::String& identifier) = 0;

    //==============================================================================
    /** The devices in use: JUCE's, unless a test installed others. */
    static MidiDevices& get();

    /** Installs other devices (a test's fakes) and hands back the ones they replace, so that
        whoever installed them can put those back. */
    static std::unique_ptr<MidiDevices> install (std::unique_ptr<MidiDevices> devices);
};
