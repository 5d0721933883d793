#pragma once
#include "instruments/player/LoadedMidiFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// Plays a loaded MIDI file into the processor's blocks, sample-accurately, and never leaves a
// note hanging. The audio thread runs process() and owns the play position and the held notes;
// the message thread raises the play, seek and release requests, writes the settings and swaps
// files in while processing is suspended.
class MidiFilePlayer
{
public:
    /** The most file events one scheduling pass dispatches; the rest follow in the next block. */
    static constexpr int maxEventsPerCall = 1024;

    /** The bytes one block can add to the player's buffer: the releases of every channel's notes,
        a pass of events, the releases at the end of the file and a pass from its start. */
    static constexpr size_t maxBlockMidiBytes = (16 * 128 + 3 * maxEventsPerCall) * (sizeof (juce::int32) + sizeof (juce::uint16) + 3);

    //==============================================================================
    /** Stores a rate above zero and forgets every held note, sending nothing. */
    void prepareToPlay (double newSampleRate);

    /** Audio thread: the block's events of the file into midi (cleared by the caller), after the
        seek and release asked for since the last block. */
    void process (juce::MidiBuffer& midi, int numSamples);

    /** Message thread: plays or pauses; a pause also ends the held notes. False when the player
        was already in that state. */
    bool setPlaying (bool shouldPlay);

    /** Message thread: the next block ends the held notes and moves the play position there
        (0 for anything below, the file's length for anything beyond). */
    void seek (double seconds);

    /** Audio thread: true once for each seek asked for, with its target (never below 0). */
    bool takeSeekRequest (double& targetSeconds);

    /** Message thread, with processing suspended: installs a file (or none), rewinds and publishes
        it; returns the old file, to be freed after processing resumes. The old file's notes stay
        held until a release request ends them. */
    std::unique_ptr<LoadedMidiFile> swapFile (std::unique_ptr<LoadedMidiFile> newFile);

    /** With any track soloed only the soloed tracks play, else all that are not muted; tracks
        above 31 share bit 31. */
    bool isTrackAudible (int track) const noexcept;

    //==============================================================================
    // Settings: plain stores from the message thread, read by the audio thread at every block.
    /** File seconds per real second. */
    std::atomic<double> tempoScale { 1.0 };
    std::atomic<bool> looping { false };
    /** Bit n of the masks is track n. */
    std::atomic<int> trackMute { 0 };
    std::atomic<int> trackSolo { 0 };
    std::atomic<bool> muteChannel10 { true };
    std::atomic<bool> programChanges { false };

    // Requests from the message thread, taken by the next block.
    std::atomic<bool> playing { false };
    std::atomic<bool> releaseNotesRequested { false };

    // Published by the audio thread after every block.
    /** Bumped on every pause or resume, seek, end of the file and file change. */
    std::atomic<juce::uint32> transportChangeCount { 0 };
    std::atomic<double> positionSeconds { 0.0 };

    // The loaded file as the user interface sees it, published by swapFile.
    bool fileLoaded = false;
    double lengthSeconds = 0.0;
    int trackCount = 0;
    double fileTempoBpm = 120.0;
    int fileNumerator = 4;
    int fileDenominator = 4;
    std::shared_ptr<const std::vector<float>> barTimes;

private:
    void scheduleEvents (juce::MidiBuffer& midi, double from, double to, int numSamples, double scale, int baseOffset);
    void dispatchEvent (juce::MidiBuffer& midi, const PlayerEvent& event, int offset);
    void releaseHeldNotes (juce::MidiBuffer& midi, int offset);
    void seekIndexToPosition();

    // The target is written before the flag is raised (release) and read after it is taken
    // (acquire), so a block never carries out a seek with an older target.
    std::atomic<bool> seekRequested { false };
    std::atomic<double> seekTargetSeconds { 0.0 };

    // Audio thread only, apart from swapFile and prepareToPlay while no block runs.
    std::unique_ptr<LoadedMidiFile> file;
    double sampleRate = 44100.0;
    /** The file time at the start of the next block. */
    double position = 0.0;
    int nextEventIndex = 0;
    /** Note-ons sent and not yet ended, per channel and note; 255 stops counting. */
    std::array<std::array<juce::uint8, 128>, 16> heldNotes {};
    int heldCount = 0;
};
