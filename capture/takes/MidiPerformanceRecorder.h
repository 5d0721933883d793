#pragma once
#include "engine/realtime/RealtimePrimitives.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

/** One MIDI event of a take: its time on the take's sample clock and up to three bytes. */
struct MidiTakeEvent
{
    juce::int64 sampleTime = 0;
    juce::uint8 bytes[3] {};
    juce::uint8 size = 0;
};

// Records MIDI takes as standard MIDI files (type 1, 480 ticks per quarter note) at the tempo and
// metre of the metronome. The audio thread pushes the block's events into a single-producer FIFO
// while recording; the recorder's 4 ms timer thread moves them into the take; the message thread
// starts and stops takes and sets the folder.
class MidiPerformanceRecorder : private juce::HighResolutionTimer
{
public:
    static constexpr int fifoSize = 16384;
    static constexpr int ticksPerQuarterNote = 480;
    static constexpr int drainIntervalMs = 4;

    MidiPerformanceRecorder();
    /** A take still running is discarded without a file. */
    ~MidiPerformanceRecorder() override;

    //==============================================================================
    // Message thread.

    /** Starts a take unless one runs; a tempo, rate or metre part not above 0 takes 120 BPM,
        48000 Hz or 4. */
    void start (double tempoBpm, double sampleRate, int numerator, int denominator);

    /** What stopping a take left: the file written, or the file that could not be written. Both
        are empty when no take ran or it held no event. */
    struct SaveResult
    {
        juce::File saved;
        juce::File notWritten;
    };

    /** Ends the take and writes its file; a second take within the same second gets " (2)". */
    SaveResult stopAndSave();

    juce::File getFolder() const;
    /** An empty File keeps the folder. */
    void setFolder (const juce::File& folder);

    //==============================================================================
    /** Audio thread: queues a message of 1 to 3 bytes while recording. A full FIFO, a message
        that does not start with a status byte and the system real-time bytes F8 to FF (FF reads
        as a meta event in a file) are dropped. */
    void push (juce::int64 sampleTime, const juce::uint8* data, int numBytes) noexcept;

    bool isRecording() const noexcept { return recording.load(); }

    /** A take runs; the audio thread and the editor's heartbeat read it. */
    std::atomic<bool> recording { false };
    SingleProducerFifo<MidiTakeEvent, fifoSize> fifo;

private:
    void hiResTimerCallback() override;
    /** Consumer side: moves the queued events into the take, in quarter notes. */
    void drain();
    /** The take as one track in ticks, with the tempo and metre at tick 0. */
    juce::MidiMessageSequence makeTrack() const;
    juce::File makeTakeFile() const;
    bool writeFile (const juce::File& file) const;

    // Set by start before the timer runs; read by the consumer.
    double tempo = 120.0, sampleRate = 48000.0;
    int numerator = 4, denominator = 4;
    /** Touched by the timer thread while recording, by the message thread once it has stopped. */
    juce::MidiMessageSequence take;

    juce::File folder;
    mutable juce::CriticalSection folderLock;

    JUCE_DECLARE_NON_COPYABLE (MidiPerformanceRecorder)
};
