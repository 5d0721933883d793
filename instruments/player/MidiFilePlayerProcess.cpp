#include "instruments/player/MidiFilePlayer.h"
#include "engine/realtime/MidiBytes.h"

// The audio thread's side of the player: one pass per block, before the sound sources run. A
// pass adds its events in the order of their samples, so they are appended to the block's buffer.

namespace
{
/** The sample of the block at which file time t sounds, counted from base. The product is
    clamped before it becomes an int: a file can be hours long. */
int sampleOffset (double t, double from, double samplesPerFileSecond, int base, int numSamples)
{
    const auto offset = t > from ? base + (t - from) * samplesPerFileSecond : (double) base;
    return (int) juce::jlimit (0.0, (double) (numSamples - 1), offset);
}
} // namespace

void MidiFilePlayer::process (juce::MidiBuffer& midi, int numSamples)
{
    if (numSamples < 1 || ! (sampleRate > 0.0))
        return;

    if (double target = 0.0; takeSeekRequest (target))
    {
        releaseHeldNotes (midi, 0);
        // beyond the end it would crowd the whole file into the block that loops back
        position = juce::jmin (target, file != nullptr ? file->length : 0.0);
        seekIndexToPosition();
        ++transportChangeCount;
    }

    if (releaseNotesRequested.exchange (false))
        releaseHeldNotes (midi, 0);

    if (file != nullptr && ! file->events.empty() && file->length > 0.0 && playing.load())
    {
        const auto length = file->length;
        const auto scale = tempoScale.load (std::memory_order_relaxed);
        const auto span = scale * numSamples / sampleRate;
        const auto from = position;
        const auto to = juce::jmin (length, from + span);
        scheduleEvents (midi, from, to, numSamples, scale, 0);
        position = to;

        if (to >= length - 1.0e-9)
        {
            const auto endSample = sampleOffset (length, from, sampleRate / juce::jmax (scale, 1.0e-9), 0, numSamples);
            releaseHeldNotes (midi, endSample);
            ++transportChangeCount;

            if (looping.load (std::memory_order_relaxed))
            {
                position = 0.0;
                seekIndexToPosition();
                if (const auto rest = span - (to - from); rest > 0.0)
                {
                    const auto loopTo = juce::jmin (length, rest);
                    scheduleEvents (midi, 0.0, loopTo, numSamples, scale, endSample);
                    position = loopTo;
                }
            }
            else
            {
                playing = false;
                position = length;
            }
        }
    }

    positionSeconds = position;
}

void MidiFilePlayer::scheduleEvents (juce::MidiBuffer& midi, double from, double to, int numSamples, double scale, int baseOffset)
{
    const auto& events = file->events;
    const auto samplesPerFileSecond = sampleRate / juce::jmax (scale, 1.0e-9);
    for (int dispatched = 0; dispatched < maxEventsPerCall && nextEventIndex < (int) events.size(); ++dispatched)
    {
        const auto& event = events[(size_t) nextEventIndex];
        if (event.time >= to)
            break;
        ++nextEventIndex;
        dispatchEvent (midi, event, sampleOffset (event.time, from, samplesPerFileSecond, baseOffset, numSamples));
    }
}

void MidiFilePlayer::dispatchEvent (juce::MidiBuffer& midi, const PlayerEvent& event, int offset)
{
    const auto* bytes = event.bytes;
    const auto kind = bytes[0] & 0xf0;
    const auto channel = bytes[0] & 0x0f;
    if ((kind == 0xc0 && ! programChanges.load (std::memory_order_relaxed))
        || (channel == 9 && muteChannel10.load (std::memory_order_relaxed)))
        return;

    auto& held = heldNotes[(size_t) channel][(size_t) (bytes[1] & 0x7f)];
    if (kind == 0x90 && event.length == 3 && bytes[2] > 0)
    {
        if (! isTrackAudible (event.track))
            return;
        if (held < 255)
        {
            ++held;
            ++heldCount;
        }
    }
    else if (kind == 0x80 || kind == 0x90)
    {
        // a note-off passes whatever the track filter says, so muting never strands a note
        if (held == 0)
            return;
        --held;
        heldCount = juce::jmax (0, heldCount - 1);
    }
    else if (! isTrackAudible (event.track))
    {
        return;
    }

    midibytes::appendEvent (midi, bytes, event.length, offset);
}

void MidiFilePlayer::releaseHeldNotes (juce::MidiBuffer& midi, int offset)
{
    if (heldCount < 1)
        return;

    for (int channel = 0; channel < 16; ++channel)
    {
        for (int note = 0; note < 128; ++note)
        {
            auto& held = heldNotes[(size_t) channel][(size_t) note];
            if (held != 0)
            {
                held = 0;
                midibytes::appendNoteOff (midi, channel, note, offset);
            }
        }
    }
    heldCount = 0;
}

void MidiFilePlayer::seekIndexToPosition()
{
    if (file == nullptr)
    {
        nextEventIndex = 0;
        return;
    }

    const auto& events = file->events;
    const auto target = (float) position;
    const auto first = std::lower_bound (events.begin(), events.end(), target,
                                         [] (const PlayerEvent& event, float t) { return event.time < t; });
    nextEventIndex = (int) std::distance (events.begin(), first);
}
