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
