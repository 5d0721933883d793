#pragma once
#include <juce_audio_devices/juce_audio_devices.h>

// Sends MIDI to a hardware output port. The audio thread enqueues under a spin lock; a 4 ms
// drainer thread sends the queue to the device; the message thread opens and closes it.
class HardwareMidiOut
{
public:
    /** Stores the rate, reserves the queues and starts the drainer when it is not running. */
    void prepare (double sampleRate);

    /** Stops the drainer, sends all notes off when open and empties the pending queue. */
    void stop();

    bool openDevice (const juce::String& identifier);
    bool isOpen() const noexcept { return false; }

    /** Audio thread: appends the message at sample 0; returns at once when closed. */
    void enqueue (const juce::MidiMessage& message);
};
