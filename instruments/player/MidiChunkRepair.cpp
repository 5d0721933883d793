#include "instruments/player/MidiChunkRepair.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace
{
using Byte = juce::uint8;

constexpr size_t chunkHeaderSize = 8;
constexpr juce::uint32 headerFieldsSize = 6;

/** Where the header chunk starts: at the front, or where JUCE looks for it inside a RIFF
    wrapper, at one of the eight words after "RIFF". */
std::optional<size_t> findHeader (const Byte* data, size_t size)
{
    const auto isAt = [&] (size_t offset, const char* type) { return offset + 4 <= size && std::memcmp (data + offset, type, 4) == 0; };
    if (isAt (0, "MThd"))
        return size_t { 0 };
    if (isAt (0, "RIFF"))
        for (size_t offset = 4; offset <= 32; offset += 4)
            if (isAt (offset, "MThd"))
                return offset;
    return {};
}

/** The format names its chunks with four ASCII characters: bytes that start otherwise (zeros
    padding a file, say) are no chunk. */
bool startsLikeAChunk (const Byte* chunk)
{
    return std::all_of (chunk, chunk + 4, [] (Byte c) { return c >= 0x20 && c < 0x7f; });
}

/** Reads a variable-length number at the position, moving past it; false when the bytes end
    inside it or it runs past four bytes, the most that JUCE (and the format) allow. */
bool readVariableLength (const Byte* data, size_t size, size_t& position, size_t& value)
{
    value = 0;
    for (int i = 0; i < 4 && position < size; ++i)
    {
        const auto byte = data[position++];
        value = (value << 7) | (byte & 0x7f);
        if (byte < 0x80)
            return true;
    }
    return false;
}

/** How many of a track's bytes make whole events, and whether its end-of-track event ends them. */
struct WholeEvents
{
    size_t length;
    bool endOfTrack;
};

/** Reads a track's bytes, cut short by the end of the file or by a stated length, to the end of
    its last whole event. Meta and sysex events are as long as their lengths say; a data byte in
    the place of a status repeats the last channel status, also after a meta or sysex event, as
    JUCE reads it. The track's end-of-track event ends it whatever follows. */
WholeEvents readWholeEvents (const Byte* data, size_t size)
{
    size_t position = 0, wholeEnd = 0;
    Byte runningStatus = 0;
    for (;;)
    {
        size_t delta = 0, length = 0;
        if (! readVariableLength (data, size, position, delta) || position >= size)
            return { wholeEnd, false };

        auto status = data[position];
        if (status >= 0x80)
            ++position;
        else if (runningStatus != 0)
            status = runningStatus;
        else
            return { wholeEnd, false };

        if (status == 0xff)
        {
            if (position >= size)
                return { wholeEnd, false };
            const auto metaType = data[position++];
            if (! readVariableLength (data, size, position, length) || length > size - position)
                return { wholeEnd, false };
            if (metaType == 0x2f)
                return { position + length, true };
        }
        else if (status == 0xf0 || status == 0xf7)
        {
            if (! readVariableLength (data, size, position, length) || length > size - position)
                return { wholeEnd, false };
        }
        else
        {
            if (status < 0xf0)
                runningStatus = status;
            length = (size_t) juce::MidiMessage::getMessageLengthFromFirstByte (status) - 1;
            if (length > size - position)
                return { wholeEnd, false };
        }
        position += length;
        wholeEnd = position;
    }
}

juce::String counted (size_t count, const char* noun)
{
    return juce::String (count) + " " + noun + (count == 1 ? "" : "s");
}

/** Where the chunks of a file lie, as its own headers lay them out, and how they were read
    where the headers are wrong. */
struct Layout
{
    /** A track's body in the file, and its length as its chunk states it. */
    struct Span
    {
        size_t start, size, stated;
    };

    /** A track read on past its stated length, or cut where the next one starts: its number
        (from 1) and its lengths as stated and as read. */
    struct Relength
    {
        size_t track, stated, read;
    };

    const Byte* headerFields = nullptr;
    juce::uint32 headerLength = headerFieldsSize;
    std::vector<Span> tracks;
    std::vector<Relength> relengths;
    size_t unknownChunks = 0, trailingBytes = 0, skippedBytes = 0;
    bool lastTrackCut = false;
    /** The scan stopped at the first track past the most JUCE can count. */
    bool tooManyTracks = false;

    int headerType() const { return juce::ByteOrder::bigEndianShort (headerFields); }
    int headerTrackCount() const { return juce::ByteOrder::bigEndianShort (headerFields + 2); }
    bool promisesMoreTracks() const { return (int) tracks.size() < headerTrackCount(); }
    /** A type-0 file holds one track; with any other number it reads as type 1. */
    int cleanType() const { return headerType() == 0 && tracks.size() != 1 ? 1 : headerType(); }

    /** False, setting tooManyTracks, once the tracks reach the most JUCE can count. */
    bool addTrack (Span track)
    {
        tooManyTracks = tracks.size() == MidiChunkRepair::mostTracks;
        if (! tooManyTracks)
            tracks.push_back (track);
        return ! tooManyTracks;
    }
};

/** Where the next track chunk whose header is whole starts, at or after the position. */
std::optional<size_t> findTrackChunk (const Byte* data, size_t size, size_t from)
{
    constexpr Byte type[] { 'M', 'T', 'r', 'k' };
    if (from + chunkHeaderSize > size)
        return {};
    const auto* last = data + size - chunkHeaderSize + sizeof (type);
    const auto* found = std::search (data + from, last, std::begin (type), std::end (type));
    if (found == last)
        return {};
    return (size_t) (found - data);
}

/** Bytes that are no chunk where the header promises more tracks: the next track chunk in the
    file is taken to start the next track. When the chunk before was a track, its stated length
    was wrong: it runs on to the next track, or is cut where that starts, and ends after its last
    whole event, as a track cut short does. The search starts after the track's whole events, so
    that it finds a track that the stated length ran into. False when no track chunk follows. */
bool goOnAtNextTrack (Layout& layout, const Byte* data, size_t size, size_t& position, bool afterTrack)
{
    auto* track = afterTrack ? &layout.tracks.back() : nullptr;
    const auto from = track != nullptr ? track->start + readWholeEvents (data + track->start, track->size).length : position;
    const auto next = findTrackChunk (data, size, from);
    if (! next.has_value())
        return false;

    auto end = position;
    if (track != nullptr)
    {
        const auto read = readWholeEvents (data + track->start, *next - track->start).length;
        if (read != track->stated)
            layout.relengths.push_back ({ layout.tracks.size(), track->stated, read });
        track->size = read;
        end = track->start + read;
    }
    layout.skippedBytes += *next - end;
    position = *next;
    return true;
}

/** Bytes that are no chunk after the last track, and no track chunk after them: a track that no
    end-of-track event ends within its stated length was stated short, and reads on to its
    end-of-track event, or to the end of the file, which then cuts it short. Whole events after a
    track whose stated length ends between events may be padding: without an end-of-track event
    after them they stay out. False when the track stays as stated. */
bool readOnLastTrack (Layout& layout, const Byte* data, size_t size, size_t& position)
{
    auto& track = layout.tracks.back();
    const auto stated = readWholeEvents (data + track.start, track.size);
    if (stated.endOfTrack || findTrackChunk (data, size, track.start + stated.length).has_value())
        return false;
    const auto onward = readWholeEvents (data + track.start, size - track.start);
    if (onward.length <= track.size || ! (onward.endOfTrack || stated.length < track.size))
        return false;

    layout.relengths.push_back ({ layout.tracks.size(), track.stated, onward.length });
    track.size = onward.length;
    position = onward.endOfTrack ? track.start + onward.length : size;
    layout.lastTrackCut = track.start + onward.length < position;
    return true;
}

/** The layout after a whole header; none when the header is missing or cut short. */
std::optional<Layout> readLayout (const Byte* data, size_t size)
{
    const auto header = findHeader (data, size);
    if (! header.has_value() || size - *header < chunkHeaderSize + headerFieldsSize)
        return {};

    Layout layout;
    layout.headerLength = juce::ByteOrder::bigEndianInt (data + *header + 4);
    layout.headerFields = data + *header + chunkHeaderSize;
    if (layout.headerLength > size - *header - chunkHeaderSize)
        return {};

    // JUCE reads the fields from the six bytes after the length, whatever the length says; the
    // format has readers skip the bytes of a longer header.
    auto afterTrack = false;
    for (auto position = *header + chunkHeaderSize + juce::jmax (layout.headerLength, headerFieldsSize); position < size;)
    {
        const auto* chunk = data + position;
        const auto left = size - position;
        const auto whole = left >= chunkHeaderSize;
        const auto isTrack = whole && std::memcmp (chunk, "MTrk", 4) == 0;
        const auto length = whole ? (size_t) juce::ByteOrder::bigEndianInt (chunk + 4) : size_t { 0 };
        const auto fits = whole && length <= left - chunkHeaderSize;
        // An unknown chunk that runs past the end is no chunk of the file's: the bytes of a
        // track whose stated length was short may read as one.
        if (! whole || ! startsLikeAChunk (chunk) || (! isTrack && ! fits))
        {
            if (layout.promisesMoreTracks() && goOnAtNextTrack (layout, data, size, position, afterTrack))
                continue;
            if (afterTrack && readOnLastTrack (layout, data, size, position))
            {
                afterTrack = false;
                continue;
            }
            layout.trailingBytes = left;
            break;
        }

        afterTrack = isTrack;
        const auto body = position + chunkHeaderSize;
        if (fits)
        {
            if (! isTrack)
                ++layout.unknownChunks;
            else if (! layout.addTrack ({ body, length, length }))
                break;
            position = body + length;
            continue;
        }

        // A track that runs past the end is the last, cut short, unless the header promises more
        // and another starts within it.
        if (! layout.addTrack ({ body, left - chunkHeaderSize, length }))
            break;
        position = size;
        if (layout.promisesMoreTracks() && goOnAtNextTrack (layout, data, size, position, true))
            continue;
        layout.tracks.back().size = readWholeEvents (data + body, left - chunkHeaderSize).length;
        layout.lastTrackCut = true;
        break;
    }
    return layout;
}

juce::String describeRelengths (const std::vector<Layout::Relength>& relengths)
{
    // a handful named, the rest counted: a broken file may have thousands
    constexpr size_t named = 3;
    juce::StringArray parts;
    for (size_t i = 0; i < juce::jmin (named, relengths.size()); ++i)
        parts.add ("track " + juce::String (relengths[i].track) + " length " + juce::String (relengths[i].stated)
                   + " read as " + juce::String (relengths[i].read));
    if (relengths.size() > named)
        parts.add (counted (relengths.size() - named, "more track length") + " read anew");
    return parts.joinIntoString (", ");
}

juce::StringArray listRepairs (const Layout& layout)
{
    const auto trackCount = layout.tracks.size();
    juce::StringArray repairs;
    if (layout.headerLength != headerFieldsSize)
        repairs.add ("header length " + juce::String (layout.headerLength) + " read as 6");
    if ((size_t) layout.headerTrackCount() != trackCount)
        repairs.add ("header track count " + juce::String (layout.headerTrackCount()) + " read as " + juce::String (trackCount));
    if (layout.cleanType() != layout.headerType())
        repairs.add ("type 0 with " + juce::String (trackCount) + " tracks read as type 1");
    if (layout.unknownChunks > 0)
        repairs.add ("skipped " + counted (layout.unknownChunks, "unknown chunk"));
    if (! layout.relengths.empty())
        repairs.add (describeRelengths (layout.relengths));
    if (layout.skippedBytes > 0)
        repairs.add ("skipped " + counted (layout.skippedBytes, "stray byte"));
    if (layout.lastTrackCut)
        repairs.add ("cut-short last track ended at its last whole event");
    if (layout.trailingBytes > 0)
        repairs.add ("dropped " + counted (layout.trailingBytes, "trailing byte"));
    return repairs;
}

/** A six-byte header with the clean type and track count, then the tracks, whole. */
juce::MemoryBlock writeCleanCopy (const Byte* data, const Layout& layout)
{
    juce::MemoryBlock clean;
    {
        juce::MemoryOutputStream out (clean, false);
        out.write ("MThd", 4);
        out.writeIntBigEndian ((int) headerFieldsSize);
        out.writeShortBigEndian ((short) layout.cleanType());
        out.writeShortBigEndian ((short) layout.tracks.size());
        out.write (layout.headerFields + 4, 2); // the time format, as it was
        for (const auto& track : layout.tracks)
        {
            out.write ("MTrk", 4);
            out.writeIntBigEndian ((int) track.size);
            out.write (data + track.start, track.size);
        }
    } // the stream trims the block to what it wrote
    return clean;
}
} // namespace

MidiChunkRepair::MidiChunkRepair (juce::MemoryBlock fileBytes)
    : bytes (std::move (fileBytes))
{
    const auto* data = static_cast<const Byte*> (bytes.getData());
    const auto layout = readLayout (data, bytes.getSize());
    if (! layout.has_value())
        return;
    tooManyTracks = layout->tooManyTracks;
    if (tooManyTracks)
        return;

    repairs = listRepairs (*layout);
    partsLost = layout->lastTrackCut || layout->promisesMoreTracks();
    if (! repairs.isEmpty())
        bytes = writeCleanCopy (data, *layout);
}
