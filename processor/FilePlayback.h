#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/dsp/Metronome.h"
#include "instruments/player/MidiFilePlayer.h"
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

    /** Stops the player and swaps the file in, so that it plays at the metronome's tempo (which
        takes the file's tempo and time signature when playerSyncMetronomeTempo is on). False,
        with the error text set and logged, when the file cannot be loaded; the playing file then
        stays. */
    bool loadMidiFile (const juce::File& file, juce::String& error);
    /** Stops the player and removes its file. */
    void unloadMidiFile();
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
    std::atomic<bool> playerInMidiTakes { false };
    std::atomic<bool> playerSendToPluginOut { false };

private:
    /** Stops the player, ends its notes and swaps the file (or none) in while processing is
        suspended; the old file is freed after processing resumes. */
    void swapPlayerFile (std::unique_ptr<LoadedMidiFile> newFile);

    /** Room for the fullest player block and as much of the block's own as a panic leaves. */
    static constexpr int playerMergeRoom = (int) MidiFilePlayer::maxBlockMidiBytes + NoteTracker::panicMidiRoom;

    juce::AudioProcessor& owner;
    Metronome& metronome;
    ProcessorSettings& settings;
    double sampleRate = 44100.0;

    juce::MidiBuffer playerMidi;
    /** The block's MIDI with the player's merged in, on the way back into the block. */
    juce::MidiBuffer playerMergeMidi;
    /** The host's MIDI out of a block with player events, rebuilt without them. */
    juce::MidiBuffer hostMidiCopy;

    JUCE_DECLARE_NON_COPYABLE (FilePlayback)
};
