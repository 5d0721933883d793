#pragma once
#include "engine/realtime/RealtimePrimitives.h"

/** One MIDI event of a take: its time on the take's sample clock and up to three bytes. */
struct MidiTakeEvent
{
    juce::int64 sampleTime = 0;
    juce::uint8 bytes[3] {};
    juce::uint8 size = 0;
};

// Records MIDI takes. The audio thread pushes the block's events into a single-producer FIFO
// while recording; the recorder's own timer thread drains it; the message thread starts and
// stops takes.
class MidiPerformanceRecorder
{
public:
    static constexpr int fifoSize = 16384;

    bool isRecording() const noexcept { return recording.load(); }

    /** Audio thread: queues a message of 1 to 3 bytes while recording; a full FIFO drops it. */
    void push (juce::int64 sampleTime, const juce::uint8* data, int numBytes) noexcept;

    std::atomic<bool> recording { false };
    SingleProducerFifo<MidiTakeEvent, fifoSize> fifo;
};
