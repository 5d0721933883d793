/*
 * Feeds a file's events, in time order, into audio blocks and tracks which notes they leave
 * sounding. scheduleEvents only walks forward from a saved index, so after a jump of the position
 * seekIndexToPosition must set that index again. Pause and seek requests cross threads through
 * atomics.
 */
#include "instruments/MidiFilePlayer.h"
#include "engine/realtime/MidiBytes.h"

void MidiFilePlayer::prepareToPlay (double newSampleRate)
{
    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;
    for (auto& channel : heldNotes)
        channel.reset();
}

void MidiFilePlayer::scheduleEvents (juce::MidiBuffer& midi, double from, double to, int numSamples, double scale, int sampleOffset)
{
    // Samples per second of file time: at 44100 Hz and scale 2 it is 22050, so an event 0.5 s
    // after `from` lands 11025 samples in. The floor avoids a division by zero.
    const auto samplesPerSecond = sampleRate / juce::jmax (scale, 1e-9);
    for (int added = 0; added < 1024 && nextEventIndex < events.getNumEvents(); ++added)
    {
        const auto& message = events.getEventPointer (nextEventIndex)->message;
        const auto time = message.getTimeStamp();
        if (time >= to)
            break;
        ++nextEventIndex;

        // An event left over by the 1024 limit can lie before `from` in a later call; it goes in
        // at the block's starting offset rather than being lost.
        const auto offset = time < from ? sampleOffset : sampleOffset + (int) (samplesPerSecond * (time - from));
        const auto* data = message.getRawData();
        const auto size = message.getRawDataSize();
        if (midibytes::isNoteOn (data, size))
            heldNotes[(size_t) midibytes::channelIndex (data)].set (data[1] & 0x7f);
        else if (midibytes::isNoteOff (data, size))
            heldNotes[(size_t) midibytes::channelIndex (data)].reset (data[1] & 0x7f);
        // The clamp keeps late offsets inside the block; numSamples must be at least 1 for its
        // range to be valid.
        midi.addEvent (data, size, juce::jlimit (0, numSamples - 1, offset));
    }
}

void MidiFilePlayer::releaseHeldNotes (juce::MidiBuffer& midi, int sampleOffset)
{
    for (int channel = 0; channel < 16; ++channel)
    {
        for (int note = 0; note < 128; ++note)
            if (heldNotes[(size_t) channel][(size_t) note])
                midibytes::addNoteOff (midi, channel, note, sampleOffset);
        // Cleared so that a second release does not send the same note-offs again.
        heldNotes[(size_t) channel].reset();
    }
}

void MidiFilePlayer::seekIndexToPosition()
{
    // The binary search needs events sorted by time. Events exactly at the position still play:
    // times 1, 2, 2, 3 with position 2 give index 1.
    const auto found = std::lower_bound (events.begin(), events.end(), position,
                                         [] (const auto* holder, double time) { return holder->message.getTimeStamp() < time; });
    nextEventIndex = (int) std::distance (events.begin(), found);
}

bool MidiFilePlayer::takeSeekRequest (double& targetSeconds)
{
    // Taking and clearing the flag is one step, so a request raised afterwards stays set for the
    // next call.
    if (! seekRequested.exchange (false, std::memory_order_acquire))
        return false;
    targetSeconds = juce::jmax (0.0, seekTargetSeconds.load (std::memory_order_relaxed));
    return true;
}

bool MidiFilePlayer::setPlaying (bool shouldPlay)
{
    // The exchange returns the old state, so a repeated call neither requests a release nor bumps
    // the counter.
    if (playing.exchange (shouldPlay) == shouldPlay)
        return false;
    if (! shouldPlay)
        releaseNotesRequested = true;
    ++transportChangeCount;
    return true;
}

void MidiFilePlayer::requestSeek (double seconds)
{
    seekTargetSeconds.store (juce::jmax (0.0, seconds), std::memory_order_relaxed);
    seekRequested.store (true, std::memory_order_release);
}
