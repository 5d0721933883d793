#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <bitset>

// Plays a loaded MIDI file into the processor's blocks. The audio thread reads and advances the
// play position; the message thread raises the seek and stop requests and swaps files in while
// processing is suspended.
class MidiFilePlayer
{
public:
    /** Stores a rate above zero and forgets every held note. */
    void prepareToPlay (double newSampleRate);

    /** Audio thread: adds the events before `to` from the next-event index on, at their sample
        offsets from `from` (scaled by the tempo), at most 1024 per call. */
    void scheduleEvents (juce::MidiBuffer& midi, double from, double to, int numSamples, double scale, int sampleOffset);

    /** Audio thread: a note-off (velocity 0) at the offset for every held note. */
    void releaseHeldNotes (juce::MidiBuffer& midi, int sampleOffset);

    /** Audio thread: the next-event index becomes the first event at or after the position. */
    void seekIndexToPosition();

    /** A file with at least one event and a length above 0 s is loaded. */
    bool hasFile() const noexcept { return events.getNumEvents() > 0 && lengthSeconds > 0.0; }

    //==============================================================================
    // The loaded file: events with their times in seconds, and its length.
    juce::MidiMessageSequence events;
    double lengthSeconds = 0.0;
    /** The file's tempo in BPM; 0 when it gives none. */
    double fileTempoBpm = 0.0;

    double sampleRate = 44100.0;
    double position = 0.0;
    double tempoScale = 1.0;
    bool loop = false;
    /** Which events are played: bit n of the masks is track n. */
    int trackMute = 0;
    int trackSolo = 0;
    bool muteChannel10 = true;
    bool programChanges = false;
    std::atomic<bool> playing { false };
    std::atomic<bool> seekRequested { false };
    std::atomic<double> seekTarget { 0.0 };
    std::atomic<bool> stopRequested { false };
    std::atomic<juce::uint32> changeCounter { 0 };
    /** Written once per block for the transport bar. */
    std::atomic<double> publishedPosition { 0.0 };

private:
    int nextEventIndex = 0;
    std::array<std::bitset<128>, 16> heldNotes;
};
