#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>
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

/** An RMID file: the MIDI file's bytes in a RIFF data chunk, padded to an even length as RIFF
    pads its chunks, then the chunks after it. */
inline juce::MemoryBlock rmidBytes (const juce::MemoryBlock& midi, const juce::MemoryBlock& after)
{
    const auto pad = midi.getSize() % 2;
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    out.writeInt ((int) (12 + midi.getSize() + pad + after.getSize()));
    out.write ("RMIDdata", 8);
    out.writeInt ((int) midi.getSize());
    out << midi;
    if (pad != 0)
        out.writeByte (0);
    out << after;
    return out.getMemoryBlock();
}

/** A RIFF list chunk of a song's name and copyright, sized little-endian as RIFF sizes are, as
    RMID files end. */
inline juce::MemoryBlock riffInfoBytes()
{
    juce::MemoryOutputStream body;
    body.write ("INFO", 4);
    for (const auto& [id, text] : { std::pair { "INAM", "My Song Name" }, std::pair { "ICOP", "Copyright 2026 Someone" } })
    {
        const auto size = std::strlen (text) + 1;
        body.write (id, 4);
        body.writeInt ((int) size);
        body.write (text, size);
        if (size % 2 != 0)
            body.writeByte (0);
    }
    juce::MemoryOutputStream out;
    out.write ("LIST", 4);
    out.writeInt ((int) body.getDataSize());
    out << body.getMemoryBlock();
    return out.getMemoryBlock();
}

/** An ID3v1 tag, as taggers append to any file: "TAG", then a title, artist, album, year and
    comment in fields of fixed length, their unused bytes zeros, a track number and no genre. */
inline juce::MemoryBlock id3v1TagBytes()
{
    juce::MemoryBlock tag (128, true);
    for (const auto& [at, text] : { std::pair { 0, "TAG" }, { 3, "My Song Name" }, { 33, "Someone" }, { 63, "Songs" }, { 93, "1996" },
                                    { 97, "Sequenced by Someone" } })
        tag.copyFrom (text, at, std::strlen (text));
    tag[126] = 1;
    tag[127] = static_cast<char> (0xff);
    return tag;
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
/** The bytes of a file of the tracks as JUCE writes them, with running status: type 1, or type 0
    for one track. */
inline juce::MemoryBlock midiFileBytes (const std::vector<Track>& tracks, int ticksPerQuarter, int type = 1)
{
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarter);
    for (const auto& track : tracks)
        midi.addTrack (sequenceOf (track));
    juce::MemoryOutputStream out;
    midi.writeTo (out, type);
    return out.getMemoryBlock();
}

/** The bytes of a type-1 file of three tracks: 100 BPM, then eight notes up the C major scale
    on channel 1, then eight down it from the C above on channel 2, a quarter note each. */
inline juce::MemoryBlock scalesFileBytes()
{
    Track up, down;
    const int scale[] { 0, 2, 4, 5, 7, 9, 11, 12 };
    for (int i = 0; i < 8; ++i)
    {
        up.push_back ({ 480.0 * i, Message::noteOn (1, 60 + scale[i], (juce::uint8) 90) });
        up.push_back ({ 480.0 * i + 400.0, Message::noteOff (1, 60 + scale[i]) });
        down.push_back ({ 480.0 * i, Message::noteOn (2, 72 + scale[7 - i], (juce::uint8) 70) });
        down.push_back ({ 480.0 * i + 400.0, Message::noteOff (2, 72 + scale[7 - i]) });
    }
    return midiFileBytes ({ { { 0.0, tempo (100.0) } }, up, down }, 480);
}

/** At 96 ticks a quarter: sixteen notes up from middle C on channel 1, each ended by a note-on
    of velocity 0, so that the track runs on one status byte. */
inline Track runningStatusNotes()
{
    Track run;
    for (int i = 0; i < 16; ++i)
    {
        run.push_back ({ 192.0 * i, Message::noteOn (1, 60 + i, (juce::uint8) 80) });
        run.push_back ({ 192.0 * i + 96.0, Message::noteOn (1, 60 + i, (juce::uint8) 0) });
    }
    return run;
}

/** At 96 ticks a quarter: eight notes up from the C below middle C on channel 2, each ended by a
    note-off. */
inline Track eightNotes()
{
    Track eight;
    for (int i = 0; i < 8; ++i)
    {
        eight.push_back ({ 384.0 * i, Message::noteOn (2, 48 + i, (juce::uint8) 70) });
        eight.push_back ({ 384.0 * i + 288.0, Message::noteOff (2, 48 + i) });
    }
    return eight;
}

/** The bytes of a type-1 file of three tracks at 96 ticks a quarter: 120 BPM, the running-status
    notes, then the eight notes. */
inline juce::MemoryBlock runningStatusFileBytes()
{
    return midiFileBytes ({ { { 0.0, tempo (120.0) } }, runningStatusNotes(), eightNotes() }, 96);
}

/** Where the length field of each track chunk of a file's bytes lies, read as its chunks lay
    them out (the header being six bytes long). */
inline std::vector<size_t> trackLengthFields (const juce::MemoryBlock& bytes)
{
    std::vector<size_t> fields;
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    for (size_t chunk = 14; chunk + 8 <= bytes.getSize(); chunk += 8 + (size_t) juce::ByteOrder::bigEndianInt (data + chunk + 4))
        fields.push_back (chunk + 4);
    return fields;
}

/** The bytes with the length field of one track chunk (from 0) changed by the difference. */
inline juce::MemoryBlock withTrackLengthChanged (juce::MemoryBlock bytes, size_t track, int difference)
{
    const auto field = trackLengthFields (bytes).at (track);
    auto* data = static_cast<juce::uint8*> (bytes.getData()) + field;
    const auto length = (juce::uint32) ((int) juce::ByteOrder::bigEndianInt (data) + difference);
    for (int i = 0; i < 4; ++i)
        data[i] = (juce::uint8) (length >> (24 - 8 * i));
    return bytes;
}

/** The stated length of a track chunk (from 0) of a file's bytes. */
inline int trackLength (const juce::MemoryBlock& bytes, size_t track)
{
    return (int) juce::ByteOrder::bigEndianInt (static_cast<const juce::uint8*> (bytes.getData()) + trackLengthFields (bytes).at (track));
}

/** The bytes with events (deltas included) added to one track chunk (from 0) before its end of
    track, as JUCE writes it. */
inline juce::MemoryBlock withEventsBeforeTrackEnd (const juce::MemoryBlock& bytes, size_t track, const juce::MemoryBlock& events)
{
    const auto end = trackLengthFields (bytes).at (track) + 4 + (size_t) trackLength (bytes, track);
    auto added = withTrackLengthChanged (bytes, track, (int) events.getSize());
    added.insert (events.getData(), events.getSize(), end - 4);
    return added;
}

/** The bytes with the last bytes of one track chunk (from 0) cut out, its stated length made
    that much shorter: 4 cut out its end of track, as JUCE writes it. */
inline juce::MemoryBlock withTrackEndCut (const juce::MemoryBlock& bytes, size_t track, int count)
{
    const auto field = trackLengthFields (bytes).at (track);
    const auto end = field + 4 + (size_t) trackLength (bytes, track);
    auto cut = withTrackLengthChanged (bytes, track, -count);
    cut.removeSection (end - (size_t) count, (size_t) count);
    return cut;
}
} // namespace midifixtures
