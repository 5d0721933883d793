/*
 * Reads a file completely before touching the player, so a failed load leaves the current file and
 * its playback as they were. A successful load swaps the file in, then settles the tempo.
 */
#include "processor/Processor.h"
#include "engine/support/Log.h"
#include "instruments/player/MidiFileLoader.h"

// The MIDI file player's files: loading, unloading and following the metronome's tempo.
// Message thread.

bool AudioPluginAudioProcessor::loadMidiFile (const juce::File& file, juce::String& error)
{
    auto result = loadMidiFileForPlayer (file);
    if (result.file == nullptr)
    {
        error = result.error;
        logLine (juce::String::fromUTF8 ("MidiFilePlayer: load failed \xe2\x80\x94 ") + error);
        return false;
    }

    swapPlayerFile (std::move (result.file));
    playerFile = file.getFullPathName();

    // The metronome must take the file's tempo before the scale is worked out, which then comes to
    // 1 for tempos from 20 to 400.
    if (playerSyncMetronomeTempo)
    {
        metronome.bpm = juce::jlimit (20.0, 400.0, midiFilePlayer.fileTempoBpm);
        metronome.setTimeSignature (midiFilePlayer.fileNumerator, midiFilePlayer.fileDenominator);
    }
    syncPlayerTempoToMetronome();
    return true;
}

void AudioPluginAudioProcessor::unloadMidiFile()
{
    swapPlayerFile (nullptr);
    playerFile = {};
}

void AudioPluginAudioProcessor::swapPlayerFile (std::unique_ptr<LoadedMidiFile> newFile)
{
    midiFilePlayer.setPlaying (false);
    midiFilePlayer.releaseNotesRequested = true;

    // Processing is suspended only for the exchange, so the audio thread cannot be reading the
    // file being replaced.
    suspendProcessing (true);
    const auto oldFile = midiFilePlayer.swapFile (std::move (newFile));
    suspendProcessing (false);
    // the old file goes as this returns, with the audio running again
}

void AudioPluginAudioProcessor::syncPlayerTempoToMetronome()
{
    // A metronome at 90 with a file at 120 plays at 0.75; 60 against 300 would be 0.2 and is held
    // at 0.25.
    if (midiFilePlayer.fileLoaded && midiFilePlayer.fileTempoBpm > 0.0)
        midiFilePlayer.tempoScale = juce::jlimit (0.25, 2.0, metronome.bpm / midiFilePlayer.fileTempoBpm);
}
