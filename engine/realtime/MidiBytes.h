#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>

// Reads a block's MIDI as raw bytes, without making juce::MidiMessage objects (a long message
// would allocate). Used by the audio thread.
namespace midibytes
{
inline int channelIndex (const juce::uint8* data) noexcept { return data[0] & 0x0f; }

/** Status 0x90 to 0x9F with a velocity above 0. */
inline bool isNoteOn (const juce::uint8* data, int size) noexcept
{
    return size >= 3 && (data[0] & 0xf0) == 0x90 && data[2] > 0;
}

/** Status 0x80 to 0x8F, or 0x90 to 0x9F with velocity 0. */
inline bool isNoteOff (const juce::uint8* data, int size) noexcept
{
    return size >= 3 && ((data[0] & 0xf0) == 0x80 || ((data[0] & 0xf0) == 0x90 && data[2] == 0));
}

inline bool isController (const juce::uint8* data, int size, int number) noexcept
{
    return size >= 3 && (data[0] & 0xf0) == 0xb0 && data[1] == number;
}

inline void addNoteOn (juce::MidiBuffer& midi, int channelIndex, int note, int velocity, int sample)
{
    const juce::uint8 bytes[] { (juce::uint8) (0x90 | channelIndex), (juce::uint8) note, (juce::uint8) velocity };
    midi.addEvent (bytes, 3, sample);
}

/** A note-off with velocity 0. */
inline void addNoteOff (juce::MidiBuffer& midi, int channelIndex, int note, int sample)
{
    const juce::uint8 bytes[] { (juce::uint8) (0x80 | channelIndex), (juce::uint8) note, 0 };
    midi.addEvent (bytes, 3, sample);
}

inline void addController (juce::MidiBuffer& midi, int channelIndex, int number, int value, int sample)
{
    const juce::uint8 bytes[] { (juce::uint8) (0xb0 | channelIndex), (juce::uint8) number, (juce::uint8) value };
    midi.addEvent (bytes, 3, sample);
}

/** Adds an event after the buffer's last, where one no earlier than all of them belongs, as
    juce::MidiBuffer::addEvent would but without its search from the start, which makes thousands
    of events added in order cost their square. Writes JUCE 7's layout (the sample as int32, the
    size as uint16, the bytes); the tests read it back through JUCE. */
inline void appendEvent (juce::MidiBuffer& midi, const juce::uint8* bytes, int size, int sample)
{
    constexpr int header = sizeof (juce::int32) + sizeof (juce::uint16);
    const auto start = midi.data.size();
    midi.data.insertMultiple (start, 0, header + size);
    auto* d = midi.data.begin() + start;
    juce::writeUnaligned<juce::int32> (d, sample);
    juce::writeUnaligned<juce::uint16> (d + sizeof (juce::int32), (juce::uint16) size);
    std::memcpy (d + header, bytes, (size_t) size);
}

/** A note-off with velocity 0, appended. */
inline void appendNoteOff (juce::MidiBuffer& midi, int channelIndex, int note, int sample)
{
    const juce::uint8 bytes[] { (juce::uint8) (0x80 | channelIndex), (juce::uint8) note, 0 };
    appendEvent (midi, bytes, 3, sample);
}

/** Adds the events of added to block, each after block's own at its sample, as
    juce::MidiBuffer::addEvents does, in one pass through both. scratch, with scratchRoom bytes
    reserved, holds the merged events on the way; without room for them all it is left alone and
    addEvents does the work. */
inline void mergeEvents (juce::MidiBuffer& block, const juce::MidiBuffer& added, juce::MidiBuffer& scratch, int scratchRoom)
{
    if (added.isEmpty())
        return;
    if (scratchRoom < block.data.size() + added.data.size())
    {
        block.addEvents (added, 0, -1, 0);
        return;
    }

    scratch.clear();
    auto own = block.cbegin(), other = added.cbegin();
    while (own != block.cend() || other != added.cend())
    {
        const auto takeOwn = other == added.cend() || (own != block.cend() && (*own).samplePosition <= (*other).samplePosition);
        const auto event = takeOwn ? *own++ : *other++;
        appendEvent (scratch, event.data, event.numBytes, event.samplePosition);
    }
    block.clear();
    block.data.addArray (scratch.data.begin(), scratch.data.size());
}

inline bool sameEvent (const juce::MidiMessageMetadata& a, const juce::MidiMessageMetadata& b) noexcept
{
    return a.samplePosition == b.samplePosition && a.numBytes == b.numBytes
        && std::memcmp (a.data, b.data, (size_t) a.numBytes) == 0;
}

/** Calls fn with every event of block that is not one of excluded's events. excluded must be a
    subsequence of block (as events merged into it are), so one cursor walks it in step. */
template <typename Fn>
void forEachEventNotIn (const juce::MidiBuffer& block, const juce::MidiBuffer& excluded, Fn&& fn)
{
    auto cursor = excluded.cbegin();
    for (const auto event : block)
    {
        if (cursor != excluded.cend() && sameEvent (*cursor, event))
            ++cursor;
        else
            fn (event);
    }
}
} // namespace midibytes
