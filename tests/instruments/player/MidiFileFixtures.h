#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Small MIDI files made by the tests: written through JUCE, or put together byte by byte where a
// test needs a file JUCE would not write.
namespace midifixtures
{
using Message = juce::MidiMessage;

/** One track's events, each at its tick. */
using Track = std::vector<std::pair<double, Message>>;

inline juce::MidiMessageSequence sequenceOf (const Track& track)
{
    juce::MidiMessageSequence sequence;
    for (const auto& [tick, message] : track)
        sequence.addEvent (message, tick);
    return sequence;
}

/** Writes the tracks as a standard MIDI file of that type (0 wants one track) and time format. */
inline juce::File writeMidiFile (const juce::File& file, const std::vector<Track>& tracks, int ticksPerQuarter = 480, int type = 1)
{
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarter);
    for (const auto& track : tracks)
        midi.addTrack (sequenceOf (track));

    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    midi.writeTo (out, type);
    return file;
}

/** A standard MIDI file header: type, track count and the raw time format. */
inline juce::MemoryBlock headerBytes (int type, int trackCount, int timeFormat)
{
    juce::MemoryOutputStream out;
    out.write ("MThd", 4);
    out.writeIntBigEndian (6);
    out.writeShortBigEndian ((short) type);
    out.writeShortBigEndian ((short) trackCount);
    out.writeShortBigEndian ((short) timeFormat);
    return out.getMemoryBlock();
}

/** A chunk of this four-letter type around the body. */
inline juce::MemoryBlock chunkBytes (const char* type, const juce::MemoryBlock& body)
{
    juce::MemoryOutputStream out;
    out.write (type, 4);
    out.writeIntBigEndian ((int) body.getSize());
    out << body;
    return out.getMemoryBlock();
}

/** A track chunk around the given event bytes (deltas included). */
inline juce::MemoryBlock trackBytes (const juce::MemoryBlock& events)
{
    return chunkBytes ("MTrk", events);
}

inline juce::MemoryBlock bytesOf (std::initializer_list<int> bytes)
{
    juce::MemoryBlock block;
    for (const auto b : bytes)
    {
        const auto byte = (juce::uint8) b;
        block.append (&byte, 1);
    }
    return block;
}

inline juce::MemoryBlock joined (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock block;
    for (const auto& part : parts)
        block.append (part.getData(), part.getSize());
    return block;
}

inline juce::File writeBytes (const juce::File& file, const juce::MemoryBlock& data)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data.getData(), data.getSize());
    return file;
}

/** A type-1 file, one track chunk per event block, with this time format. */
inline juce::File writeRawMidiFile (const juce::File& file, const std::vector<juce::MemoryBlock>& tracks, int timeFormat = 480)
{
    juce::MemoryBlock data = headerBytes (1, (int) tracks.size(), timeFormat);
    for (const auto& events : tracks)
    {
        const auto chunk = trackBytes (events);
        data.append (chunk.getData(), chunk.getSize());
    }
    return writeBytes (file, data);
}

inline Message tempo (double bpm)
{
    return Message::tempoMetaEvent (juce::roundToInt (60.0e6 / bpm));
}

/** A time-signature meta event with its raw bytes, which JUCE's own maker would correct. */
inline Message signature (int numerator, int denominatorPower)
{
    const juce::uint8 bytes[] { 0xff, 0x58, 0x04, (juce::uint8) numerator, (juce::uint8) denominatorPower, 24, 8 };
    return Message (bytes, 7);
}
} // namespace midifixtures
