#include "instruments/player/MidiChunkRepair.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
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

/** How many of a track's bytes make whole events, how many events they are, and whether its
    end-of-track event ends them. */
struct WholeEvents
{
    size_t length, events;
    bool endOfTrack;
};

/** Reads a track's bytes, cut short by the end of the file or by a stated length, to the end of
    its last whole event. Meta and sysex events are as long as their lengths say; a data byte in
    the place of a status repeats the last channel status, also after a meta or sysex event, as
    JUCE reads it. The track's end-of-track event ends it whatever follows. */
WholeEvents readWholeEvents (const Byte* data, size_t size)
{
    size_t position = 0, wholeEnd = 0, events = 0;
    Byte runningStatus = 0;
    for (;;)
    {
        size_t delta = 0, length = 0;
        if (! readVariableLength (data, size, position, delta) || position >= size)
            return { wholeEnd, events, false };

        auto status = data[position];
        if (status >= 0x80)
            ++position;
        else if (runningStatus != 0)
            status = runningStatus;
        else
            return { wholeEnd, events, false };

        if (status == 0xff)
        {
            if (position >= size)
                return { wholeEnd, events, false };
            const auto metaType = data[position++];
            if (! readVariableLength (data, size, position, length) || length > size - position)
                return { wholeEnd, events, false };
            if (metaType == 0x2f)
                return { position + length, events + 1, true };
        }
        else if (status == 0xf0 || status == 0xf7)
        {
            if (! readVariableLength (data, size, position, length) || length > size - position)
                return { wholeEnd, events, false };
        }
        else
        {
            if (status < 0xf0)
                runningStatus = status;
            length = (size_t) juce::MidiMessage::getMessageLengthFromFirstByte (status) - 1;
            if (length > size - position)
                return { wholeEnd, events, false };
        }
        position += length;
        wholeEnd = position;
        ++events;
    }
}

/** How many whole events bytes that are left out hold, read as a track that starts with them
    would be, on past end-of-track events, which hold nothing and are not counted: none when they
    start as no event does (zeros, text). */
size_t countEventsIn (const Byte* data, size_t size)
{
    size_t events = 0;
    for (size_t position = 0; position < size;)
    {
        const auto whole = readWholeEvents (data + position, size - position);
        events += whole.events - (whole.endOfTrack ? 1 : 0);
        if (! whole.endOfTrack)
            break;
        position += whole.length;
    }
    return events;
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

    /** Bytes that the clean copy leaves out, and how many whole events they hold. */
    struct LeftOut
    {
        size_t bytes = 0, events = 0;

        void add (const Byte* data, size_t size)
        {
            bytes += size;
            events += countEventsIn (data, size);
        }
    };

    const Byte* headerFields = nullptr;
    juce::uint32 headerLength = headerFieldsSize;
    std::vector<Span> tracks;
    std::vector<Relength> relengths;
    size_t unknownChunks = 0;
    /** Bytes skipped before a track chunk, those after the end of a last track cut short, and
        those after the last chunk. */
    LeftOut skipped, afterCut, trailing;
    bool lastTrackCut = false;
    /** The scan stopped at the first track past the most JUCE can count. */
    bool tooManyTracks = false;

    int headerType() const { return juce::ByteOrder::bigEndianShort (headerFields); }
    int headerTrackCount() const { return juce::ByteOrder::bigEndianShort (headerFields + 2); }
    bool promisesMoreTracks() const { return (int) tracks.size() < headerTrackCount(); }
    bool leavesOutEvents() const { return skipped.events + afterCut.events + trailing.events > 0; }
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

/** Reads the last track found anew, where bytes that are no chunk follow it or the end of the
    file falls inside it; the scan goes on where it now ends. A track that no end-of-track event
    ends within its stated length was stated short or has none: it reads on to its end-of-track
    event, the next track chunk or the end of the file, whichever comes first, and ends after its
    last whole event. A track whose stated length ran into the next track ends at its end-of-track
    event, or where that starts: the search starts after the track's whole events. The end of the
    file cutting the track short of its stated length, or inside an event, makes it the last:
    false, the scan ends. */
bool readOnTrack (Layout& layout, const Byte* data, size_t size, size_t& position)
{
    auto& track = layout.tracks.back();
    const auto next = findTrackChunk (data, size, track.start + readWholeEvents (data + track.start, track.size).length);
    const auto read = readWholeEvents (data + track.start, next.value_or (size) - track.start);
    const auto end = track.start + read.length;
    const auto statedPastTheEnd = track.stated > size - track.start;
    layout.lastTrackCut = ! next.has_value() && (statedPastTheEnd || (! read.endOfTrack && end < size));
    if (read.length != track.stated && ! (layout.lastTrackCut && statedPastTheEnd))
        layout.relengths.push_back ({ layout.tracks.size(), track.stated, read.length });
    track.size = read.length;
    if (layout.lastTrackCut)
        layout.afterCut.add (data + end, size - end);
    position = end;
    return ! layout.lastTrackCut;
}

/** Bytes that are no chunk after the header, a chunk, or a track that ends before them: the scan
    goes on at the next track chunk, and the bytes before it are stray. False, the bytes left
    trailing, when none follows. */
bool skipToNextTrack (Layout& layout, const Byte* data, size_t size, size_t& position)
{
    const auto next = findTrackChunk (data, size, position);
    const auto limit = next.value_or (size);
    (next.has_value() ? layout.skipped : layout.trailing).add (data + position, limit - position);
    position = limit;
    return next.has_value();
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
            // the track just before them is read anew; after anything else, the next track is sought
            const auto goesOn = std::exchange (afterTrack, false) ? readOnTrack (layout, data, size, position)
                                                                  : skipToNextTrack (layout, data, size, position);
            if (goesOn)
                continue;
            break;
        }

        afterTrack = isTrack && fits;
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

        // A track that runs past the end is the last, cut short, unless another starts within it.
        if (! layout.addTrack ({ body, left - chunkHeaderSize, length }) || ! readOnTrack (layout, data, size, position))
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

/** "12 trailing bytes", and "holding 3 events" when they hold any. */
juce::String describeLeftOut (const Layout::LeftOut& leftOut, const char* noun)
{
    return counted (leftOut.bytes, noun) + (leftOut.events > 0 ? " holding " + counted (leftOut.events, "event") : juce::String());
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
    if (layout.skipped.bytes > 0)
        repairs.add ("skipped " + describeLeftOut (layout.skipped, "stray byte"));
    if (layout.lastTrackCut)
        repairs.add ("cut-short last track ended at its last whole event"
                     + (layout.afterCut.bytes > 0 ? ", leaving out " + describeLeftOut (layout.afterCut, "byte") : juce::String()));
    if (layout.trailing.bytes > 0)
        repairs.add ("dropped " + describeLeftOut (layout.trailing, "trailing byte"));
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
    partsLost = layout->lastTrackCut || layout->promisesMoreTracks() || layout->leavesOutEvents();
    if (! repairs.isEmpty())
        bytes = writeCleanCopy (data, *layout);
}
