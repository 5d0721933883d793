#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <bitset>
#include <memory>
#include <vector>

// Plays a loaded MIDI file into the processor's blocks. The audio thread reads and advances the
// play position and publishes it; the message thread raises the play, seek and release requests
// and swaps files in while processing is suspended.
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

    /** Audio thread: true once for each seek asked for, with its target (never below 0). */
    bool takeSeekRequest (double& targetSeconds);

    /** Message thread: plays or pauses; a pause also ends the held notes. False when the player
        was already in that state. */
    bool setPlaying (bool shouldPlay);

    /** Message thread: the next block moves the play position there (0 for anything below). */
    void requestSeek (double seconds);

    //==============================================================================
    // The loaded file, set while processing is suspended: events with their times in seconds,
    // its length, and the bar start times that only the message thread reads.
    juce::MidiMessageSequence events;
    double lengthSeconds = 0.0;
    bool fileLoaded = false;
    std::shared_ptr<const std::vector<float>> barTimes;
    /** The file's tempo in BPM; 0 when it gives none. */
    double fileTempoBpm = 0.0;

    double sampleRate = 44100.0;
    /** Audio thread only: the file time at the start of the next block. */
    double position = 0.0;
    std::atomic<double> tempoScale { 1.0 };
    std::atomic<bool> looping { false };
    /** Which events are played: bit n of the masks is track n. */
    int trackMute = 0;
    int trackSolo = 0;
    bool muteChannel10 = true;
    bool programChanges = false;
    std::atomic<bool> playing { false };
    std::atomic<bool> releaseNotesRequested { false };
    /** Bumped on every pause or resume, seek and end of the file. */
    std::atomic<juce::uint32> transportChangeCount { 0 };
    /** The play position published after every block. */
    std::atomic<double> positionSeconds { 0.0 };

private:
    // The target is written before the flag is raised (release) and read after it is taken
    // (acquire), so a block never carries out a seek with an older target.
    std::atomic<bool> seekRequested { false };
    std::atomic<double> seekTargetSeconds { 0.0 };

    int nextEventIndex = 0;
    std::array<std::bitset<128>, 16> heldNotes;
};
