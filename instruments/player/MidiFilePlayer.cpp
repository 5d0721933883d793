/*
 * Passes play, pause and seek requests to the audio thread through atomics, and installs files
 * while no block runs. A seek stores its target and then raises a flag, which takeSeekRequest
 * clears as it reads the target. Pauses, resumes and file swaps bump a counter that tells watchers
 * the transport changed.
 */
#include "instruments/player/MidiFilePlayer.h"

// The message thread's side of the player; the audio thread's is in MidiFilePlayerProcess.cpp.

void MidiFilePlayer::prepareToPlay (double newSampleRate)
{
    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;
    for (auto& channel : heldNotes)
        channel.fill (0);
    heldCount = 0;
}

bool MidiFilePlayer::setPlaying (bool shouldPlay)
{
    // Exchanging and comparing in one step means a repeated call neither releases notes nor bumps
    // the counter again.
    if (playing.exchange (shouldPlay) == shouldPlay)
        return false;
    if (! shouldPlay)
        releaseNotesRequested = true;
    ++transportChangeCount;
    return true;
}

void MidiFilePlayer::seek (double seconds)
{
    // The comparison also turns NaN into 0. Of several seeks before a block, the last target wins.
    seekTargetSeconds.store (seconds > 0.0 ? seconds : 0.0, std::memory_order_relaxed);
    seekRequested.store (true, std::memory_order_release);
}

bool MidiFilePlayer::takeSeekRequest (double& targetSeconds)
{
    if (! seekRequested.exchange (false, std::memory_order_acquire))
        return false;
    targetSeconds = juce::jmax (0.0, seekTargetSeconds.load (std::memory_order_relaxed));
    return true;
}

std::unique_ptr<LoadedMidiFile> MidiFilePlayer::swapFile (std::unique_ptr<LoadedMidiFile> newFile)
{
    auto old = std::exchange (file, std::move (newFile));
    position = 0.0;
    nextEventIndex = 0;

    fileLoaded = file != nullptr;
    // A shared copy, so a reader still holding the old list keeps it after the swap.
    barTimes = fileLoaded ? std::make_shared<const std::vector<float>> (file->barTimes) : nullptr;
    lengthSeconds = fileLoaded ? file->length : 0.0;
    trackCount = fileLoaded ? file->trackCount : 0;
    if (fileLoaded)
    {
        fileTempoBpm = file->tempo;
        fileNumerator = file->numerator;
        fileDenominator = file->denominator;
    }

    positionSeconds = 0.0;
    ++transportChangeCount;
    return old;
}

bool MidiFilePlayer::isTrackAudible (int track) const noexcept
{
    const auto bit = 1u << juce::jlimit (0, 31, track);
    // Solo overrides mute: a soloed track plays even when its mute bit is set.
    if (const auto solo = (unsigned) trackSolo.load (std::memory_order_relaxed); solo != 0)
        return (solo & bit) != 0;
    return ((unsigned) trackMute.load (std::memory_order_relaxed) & bit) == 0;
}
