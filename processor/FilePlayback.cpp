/*
 * Loads MIDI files for the player on the message thread and hands the player's events to each
 * audio block. A load is read through reading and ends in finishLoad, which swaps the file in,
 * records its path in the settings and matches tempos. On the audio side mergeFilePlayer must run
 * first in a block, because it fills playerMidi, which eventsLeftOutOfTakes and removePlayerEvents
 * then read.
 */
#include "processor/FilePlayback.h"
#include "engine/realtime/MidiBytes.h"
#include "engine/support/Log.h"
#include "instruments/player/MidiFileLoader.h"

FilePlayback::FilePlayback (juce::AudioProcessor& ownerToSuspend, Metronome& metronomeToFollow, ProcessorSettings& settingsToKeep)
    : owner (ownerToSuspend), metronome (metronomeToFollow), settings (settingsToKeep)
{
}

void FilePlayback::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    midiFilePlayer.prepareToPlay (sampleRate);
    playerMidi.ensureSize (MidiFilePlayer::maxBlockMidiBytes);
    playerMergeMidi.ensureSize (playerMergeRoom);
    hostMidiCopy.ensureSize (8192);
}

void FilePlayback::release()
{
    midiFilePlayer.setPlaying (false);
    midiFilePlayer.releaseNotesRequested = true;
    midiFilePlayer.prepareToPlay (sampleRate);
}

//==============================================================================
void FilePlayback::loadMidiFile (const juce::File& file, OnLoaded onLoaded)
{
    reading.start (file, [this, file, onLoaded = std::move (onLoaded)] (MidiFileLoadResult result)
                   {
                       // finishLoad moves the file out of a successful result, so onLoaded finds
                       // result.file null either way and has to go by the error.
                       finishLoad (file, result);
                       if (onLoaded)
                           onLoaded (result);
                   });
}

void FilePlayback::restoreMidiFile (const juce::File& file)
{
    // Set before the load starts, since a load that succeeds clears it in finishLoad; set
    // afterwards, it could name a file already in place.
    unrestoredFile = file.getFullPathName();
    loadMidiFile (file, [file] (const MidiFileLoadResult& result)
                  {
                      if (result.error.isNotEmpty())
                          logLine ("MidiFilePlayer: could not restore " + file.getFullPathName()
                                   + juce::String::fromUTF8 (" \xe2\x80\x94 ") + result.error);
                  });
    reading.finish (restoreWaitMs);
}

void FilePlayback::finishLoad (const juce::File& file, MidiFileLoadResult& result)
{
    if (result.file == nullptr)
    {
        logLine (juce::String::fromUTF8 ("MidiFilePlayer: load failed \xe2\x80\x94 ") + result.error);
        return;
    }

    swapPlayerFile (std::move (result.file));
    settings.playerFile = file.getFullPathName();
    unrestoredFile = {};
    unannouncedRepairs = result.repairs;

    if (settings.playerSyncMetronomeTempo)
    {
        // Must precede the sync below, which divides this bpm by the file's. A 500 bpm file sets
        // the metronome to 400, and the sync then gives a scale of 400 / 500 = 0.8.
        metronome.bpm = juce::jlimit (20.0, 400.0, midiFilePlayer.fileTempoBpm);
        metronome.setTimeSignature (midiFilePlayer.fileNumerator, midiFilePlayer.fileDenominator);
    }
    syncPlayerTempoToMetronome();
}

void FilePlayback::unloadMidiFile()
{
    // Given up first, so that a late answer cannot put a file back after the eject.
    reading.abandon();
    swapPlayerFile (nullptr);
    settings.playerFile = {};
    unrestoredFile = {};
    unannouncedRepairs = {};
}

juce::String FilePlayback::getFileForState() const
{
    return settings.playerFile.isNotEmpty() ? settings.playerFile : unrestoredFile;
}

void FilePlayback::swapPlayerFile (std::unique_ptr<LoadedMidiFile> newFile)
{
    midiFilePlayer.setPlaying (false);
    midiFilePlayer.releaseNotesRequested = true;

    owner.suspendProcessing (true);
    // Held in a local because a discarded return value would be destroyed on this line, while
    // processing is still suspended.
    const auto oldFile = midiFilePlayer.swapFile (std::move (newFile));
    owner.suspendProcessing (false);
    // the old file goes as this returns, with the audio running again
}

void FilePlayback::syncPlayerTempoToMetronome()
{
    // The tempo check also guards the division. At 120 bpm a 30 bpm file would need a scale of 4,
    // is held to 2.0 and so plays at 60.
    if (midiFilePlayer.fileLoaded && midiFilePlayer.fileTempoBpm > 0.0)
        midiFilePlayer.tempoScale = juce::jlimit (0.25, 2.0, metronome.bpm / midiFilePlayer.fileTempoBpm);
}

//==============================================================================
bool FilePlayback::mergeFilePlayer (juce::MidiBuffer& midi, int numSamples)
{
    playerMidi.clear();
    midiFilePlayer.process (playerMidi, numSamples);

    if (playerMidi.isEmpty())
        return false;
    midibytes::mergeEvents (midi, playerMidi, playerMergeMidi, playerMergeRoom);
    return true;
}

const juce::MidiBuffer* FilePlayback::eventsLeftOutOfTakes() const noexcept
{
    // The pointer is to the member buffer, whose events last until the next mergeFilePlayer clears
    // them.
    return ! playerMidi.isEmpty() && ! playerInMidiTakes.load() ? &playerMidi : nullptr;
}

void FilePlayback::removePlayerEvents (juce::MidiBuffer& midi)
{
    hostMidiCopy.clear();
    midibytes::forEachEventNotIn (midi, playerMidi, [this] (const juce::MidiMessageMetadata& event)
                                  { midibytes::appendEvent (hostMidiCopy, event.data, event.numBytes, event.samplePosition); });
    // Cleared only now, as the loop above was still reading it; the length of -1 below then copies
    // back every kept event at its own position.
    midi.clear();
    midi.addEvents (hostMidiCopy, 0, -1, 0);
}
