#pragma once
#include "engine/devices/midi/MidiDevices.h"

#include <array>
#include <atomic>

// A MIDI input device opened by one widget, apart from the devices the processor plays from: it
// keeps the last velocity of every note and counts changes. Once a second it closes a device that
// vanished and reopens it when it is back. The device's thread writes the velocities; the message
// thread does everything else and reads them.
class WidgetMidiInput : private juce::MidiInputCallback,
                        private juce::Timer
{
public:
    //==============================================================================
    WidgetMidiInput();
    ~WidgetMidiInput() override;

    //==============================================================================
    /** Follows another device (both empty: none). Closes the current one and opens the new one. */
    void setWantedDevice (const juce::String& identifier, const juce::String& name);

    /** Opens the device by identifier, else the first of that name; false when none opened. */
    bool open();

    /** Releases the device, clears every note and moves the counter, even when nothing was open. */
    void close();

    bool isDeviceOpen() const noexcept { return isOpen; }
    const juce::String& getOpenId() const noexcept { return openId; }
    const juce::String& getWantedId() const noexcept { return wantedId; }
    const juce::String& getWantedName() const noexcept { return wantedName; }

    /** The velocity of the last note-on of the note, 0 when it is off. */
    int getVelocity (int note) const noexcept;

    /** Moves after every change of the velocities and on every close. */
    juce::uint32 getChangeCount() const noexcept { return changeCounter.load(); }

    /** The once-a-second check; public so that tests need not wait for the timer. */
    void timerCallback() override;

private:
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override;
    void clearVelocities() noexcept;

    //==============================================================================
    std::unique_ptr<MidiInputPort> device;
    juce::String wantedId, wantedName, openId;
    bool isOpen = false;

    // Written on the device's thread, read on the message thread; the counter moves after the bytes.
    std::array<std::atomic<juce::uint8>, 128> velocities {};
    std::atomic<juce::uint32> changeCounter { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WidgetMidiInput)
};
