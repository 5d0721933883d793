#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/dsp/Metronome.h"
#include "instruments/player/MidiFilePlayer.h"
#include "instruments/player/MidiFileReading.h"
#include "processor/NoteTracker.h"
#include "processor/ProcessorSettings.h"

// The MIDI file player as the processor uses it: the file it plays and its tempo against the
// metronome's (message thread), and its events in each block (audio thread), which the host
// hears and the MIDI takes record only when asked to.
class FilePlayback
{
public:
    /** The owner's processing is suspended while a file is swapped in. */
    FilePlayback (juce::AudioProcessor& owner, Metronome& metronome, ProcessorSettings& settings);

    //==============================================================================
    // Message thread.

    /** While the audio thread is stopped: the player's rate and the block buffers. */
    void prepare (double sampleRate);
    /** Stops the player, ends its notes and forgets them. */
    void release();

    /** Hears what became of a load: the file went to the player when the error is empty, and
        the result then holds what its read repaired. */
    using OnLoaded = std::function<void (const MidiFileLoadResult&)>;

    /** Reads the file on a thread of its own (MidiFileReading). Once it answers, on the message
        thread, stops the player and swaps the file in, so that it plays at the metronome's tempo
        (which takes the file's tempo and time signature when playerSyncMetronomeTempo is on); or
        logs the error when the file cannot be loaded, and the playing file stays. onLoaded then
        hears it. A load started while another still reads replaces it; one started while
        reads given up still hang (MidiFileReading::mostHangingReads) is refused, and heard,
        before this returns. */
    void loadMidiFile (const juce::File& file, OnLoaded onLoaded = {});
    /** Loads the file a restored state names, waiting up to restoreWaitMs for it on this thread,
        so that a file that answers in time is in place when the restore returns; one that
        answers later loads then. A file that cannot be loaded is logged as not restored. Until
        it loads, or another file loads or the player's is ejected, the state goes on naming it:
        a restore that fails loses nothing saved. */
    void restoreMidiFile (const juce::File& file);
    /** Waits on this thread for up to the time for the load still reading to answer, and
        finishes it here. True when no load is left reading. */
    bool finishLoading (int milliseconds) { return reading.finish (milliseconds); }
    bool isLoading() const noexcept { return reading.isReading(); }
    /** Stops the player and removes its file; a load still reading is given up. */
    void unloadMidiFile();
    /** The file the state names: the loaded one, or else one restored that has not loaded. */
    juce::String getFileForState() const;
    /** Makes the player's speed follow the metronome when the loaded file has a tempo. */
    void syncPlayerTempoToMetronome();

    //==============================================================================
    // Audio thread.

    /** Merges the player's events of the block into it; true when there were any. */
    bool mergeFilePlayer (juce::MidiBuffer& midi, int numSamples);
    /** The player's events of this block when there are any and the MIDI takes leave them out,
        else null. */
    const juce::MidiBuffer* eventsLeftOutOfTakes() const noexcept;
    /** Removes the player's events from the block. */
    void removePlayerEvents (juce::MidiBuffer& midi);

    /** The player's events of the last block. */
    const juce::MidiBuffer& getBlockEvents() const noexcept { return playerMidi; }

    //==============================================================================
    MidiFilePlayer midiFilePlayer;
    /** What the read of the loaded file repaired, until an editor has said so. Message thread. */
    MidiFileRepairs unannouncedRepairs;
    /** Message thread; its reader is the seam through which tests stall a read. */
    MidiFileReading reading;
    std::atomic<bool> playerInMidiTakes { false };
    std::atomic<bool> playerSendToPluginOut { false };

private:
    /** Stops the player, ends its notes and swaps the file (or none) in while processing is
        suspended; the old file is freed after processing resumes. */
    void swapPlayerFile (std::unique_ptr<LoadedMidiFile> newFile);
    /** The answer of a load: the file swapped in, or the error logged. */
    void finishLoad (const juce::File& file, MidiFileLoadResult& result);

    /** How long a restore waits for its file to answer. */
    static constexpr int restoreWaitMs = 2000;

    /** Room for the fullest player block and as much of the block's own as a panic leaves. */
    static constexpr int playerMergeRoom = (int) MidiFilePlayer::maxBlockMidiBytes + NoteTracker::panicMidiRoom;

    juce::AudioProcessor& owner;
    Metronome& metronome;
    ProcessorSettings& settings;
    double sampleRate = 44100.0;
    /** The file a restored state named while it has not loaded. */
    juce::String unrestoredFile;

    juce::MidiBuffer playerMidi;
    /** The block's MIDI with the player's merged in, on the way back into the block. */
    juce::MidiBuffer playerMergeMidi;
    /** The host's MIDI out of a block with player events, rebuilt without them. */
    juce::MidiBuffer hostMidiCopy;

    JUCE_DECLARE_NON_COPYABLE (FilePlayback)
};
