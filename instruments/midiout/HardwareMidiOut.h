#pragma once
#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>

#include "engine/devices/midi/MidiDevices.h"
#include "engine/realtime/AtomicString.h"

// Sends the processor's MIDI to one MIDI output port. The audio thread only appends to a small
// queue under a spin lock; a 4 ms drainer hands the queue to the port, whose own thread sends it;
// the message thread opens and closes the port and, once a second, follows it being unplugged
// and plugged in again. Lock order: the device lock, then the spin lock.
class HardwareMidiOut : private juce::Timer
{
public:
    //==============================================================================
    HardwareMidiOut();
    ~HardwareMidiOut() override;

    /** The most messages waiting for the drainer; more are dropped. */
    static constexpr int maxQueuedMessages = 512;
    /** Bytes reserved in each queue when less than queueRoomBytes are there: 512 three-byte
        messages take 4608 bytes in a juce::MidiBuffer. */
    static constexpr int queueRoomBytes = 4096;
    static constexpr int queueReserveBytes = 6152;
    static constexpr int drainPeriodMs = 4;
    static constexpr int pollPeriodMs = 1000;

    //==============================================================================
    // Message thread.

    /** Chooses the port and opens it; an empty id switches the output off. False when the port
        did not open now (the poll keeps trying while it is listed). */
    bool openDevice (const juce::String& identifier);
    /** Ends every note on the open port and closes it; the chosen port stays chosen. */
    void closeDevice();

    /** From prepareToPlay: stores the rate, reserves the queues and starts the drainer. */
    void prepare (double sampleRate);
    /** From releaseResources: stops the drainer, ends every note and empties the queue. */
    void stop();

    bool isOpen() const noexcept { return open.load(); }

    //==============================================================================
    // Audio thread.

    /** Appends one message (its raw bytes) at sample 0, so that a block's messages keep their
        order but leave together. Does nothing while closed; drops the message when the queue
        is full or its bytes would not fit the reserved room. Never allocates. */
    void enqueue (const juce::uint8* data, int numBytes) noexcept;

private:
    //==============================================================================
    /** Empties the queue into the port every 4 ms, on JUCE's high-resolution timer thread. */
    class Drainer final : public juce::HighResolutionTimer
    {
    public:
        explicit Drainer (HardwareMidiOut& outputToDrain) : owner (outputToDrain) {}
        void hiResTimerCallback() override;

    private:
        HardwareMidiOut& owner;
    };

    /** The 1 s poll: closes a port that vanished and reopens the chosen one when it is back. */
    void timerCallback() override;

    /** CC 64 = 0 then CC 123 = 0 on channels 1 to 16, at once. Called with the device lock held,
        after the port's thread has been stopped: nothing it held back can follow. */
    void sendAllNotesOff();
    /** Called with the device lock held. */
    void emptyQueue();

    //==============================================================================
    Drainer drainer { *this };

    juce::CriticalSection deviceLock;
    std::unique_ptr<MidiOutputPort> device;
    juce::String currentId;
    std::atomic<bool> open { false };
    AtomicString wantedId;

    juce::SpinLock queueLock;
    juce::MidiBuffer queue, drainBuffer;
    int queuedMessages = 0;
    /** What both queues are known to hold without growing. */
    int reservedBytes = 0;
    /** Written by prepare while the drainer may run. */
    std::atomic<double> sampleRate { 44100.0 };

    JUCE_DECLARE_NON_COPYABLE (HardwareMidiOut)
};
