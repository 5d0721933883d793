#include "instruments/player/MidiChunkRepair.h"
#include "instruments/player/MidiFileTrailer.h"
#include "instruments/player/MidiTrackReadOn.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace
{
using Byte = juce::uint8;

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

/** Where the MIDI data ends: with the RIFF data chunk that holds it, as an RMID file wraps it,
    or with the file. */
size_t findDataEnd (const Byte* data, size_t size, size_t header)
{
    if (header >= midiChunkHeaderSize && std::memcmp (data + header - midiChunkHeaderSize, "data", 4) == 0)
        if (const auto length = (size_t) juce::ByteOrder::littleEndianInt (data + header - 4); length <= size - header)
            return header + length;
    return size;
}

/** A track's reading within its first bytes, up to its end-of-track event, and how many whole
    events it read. */
struct WholeEvents
{
    MidiTrackEvents reading;
    size_t events;
};

WholeEvents readWholeEvents (const Byte* data, size_t size)
{
    WholeEvents whole { MidiTrackEvents (data), 0 };
    while (! whole.reading.atEndOfTrack() && whole.reading.readNext (size))
        ++whole.events;
    return whole;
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
        const auto endOfTrack = whole.reading.atEndOfTrack();
        events += whole.events - (endOfTrack ? 1 : 0);
        if (! endOfTrack)
            break;
        position += whole.reading.end();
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

    /** A track that stopped where a chunk may start: its number (from 1) and the events that
        the bytes after it would read as. */
    struct Stop
    {
        size_t track, events;
    };

    /** Bytes that the clean copy leaves out, how many whole events they hold, and what they are
        where they are nothing but text or a tag. */
    struct LeftOut
    {
        size_t bytes = 0, events = 0;
        juce::String what;

        void add (const Byte* data, size_t size)
        {
            const auto kind = MidiFileTrailer::describe (data, size);
            what = bytes == 0 || kind == what ? kind : juce::String();
            bytes += size;
            events += countEventsIn (data, size);
        }
    };

    const Byte* headerFields = nullptr;
    juce::uint32 headerLength = headerFieldsSize;
    /** Where the MIDI data ends, which no track is read on past. */
    size_t dataEnd = 0;
    std::vector<Span> tracks;
    std::vector<Relength> relengths;
    std::vector<Stop> stops;
    size_t unknownChunks = 0;
    /** Bytes skipped before a track chunk, those after the end of a last track cut short, and
        those after the last chunk. */
    LeftOut skipped, afterCut, trailing;
    bool lastTrackCut = false;
    /** Where the last track cut short ends: the end of its last whole event, in the file. */
    size_t cutAt = 0;
    /** The scan stopped at the first track past the most JUCE can count. */
    bool tooManyTracks = false;

    int headerType() const { return juce::ByteOrder::bigEndianShort (headerFields); }
    int headerTrackCount() const { return juce::ByteOrder::bigEndianShort (headerFields + 2); }
    bool promisesMoreTracks() const { return (int) tracks.size() < headerTrackCount(); }
    bool leavesOutEvents() const { return skipped.events + afterCut.events + trailing.events > 0 || ! stops.empty(); }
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
    if (from + midiChunkHeaderSize > size)
        return {};
    const auto* last = data + size - midiChunkHeaderSize + sizeof (type);
    const auto* found = std::search (data + from, last, std::begin (type), std::end (type));
    if (found == last)
        return {};
    return (size_t) (found - data);
}

/** Reads the last track found anew, where bytes that are no chunk follow it, the end of the file
    falls inside it or no end-of-track event ends it within its stated length. Such a track was
    stated short or has none: it reads on to its end-of-track event, the next track chunk or the
    end of the MIDI data, whichever comes first, and ends after its last event, before a chunk or
    padding that follows it (readTrackOn). A track whose stated length ran into the next track
    ends at its end-of-track event, or where that starts: the search starts after the track's
    whole events. The end of the data cutting the track short of its stated length, or inside an
    event, makes it the last: the scan goes on after the data. */
void readOnTrack (Layout& layout, const Byte* data, size_t size, size_t& position)
{
    auto& track = layout.tracks.back();
    const auto stated = readWholeEvents (data + track.start, track.size).reading;
    const auto next = findTrackChunk (data, size, track.start + stated.end());
    // the wrapper's data ends the reading, unless the track's stated bytes run past it
    const auto limit = next.value_or (layout.dataEnd >= track.start + track.size ? layout.dataEnd : size);
    const auto read = readTrackOn (stated, data + track.start, limit - track.start);
    const auto end = track.start + read.end;
    const auto statedPastTheEnd = track.stated > size - track.start;
    layout.lastTrackCut = ! next.has_value() && (statedPastTheEnd || read.cutInAnEvent);
    if (read.end != track.stated && ! (layout.lastTrackCut && statedPastTheEnd))
        layout.relengths.push_back ({ layout.tracks.size(), track.stated, read.end });
    if (read.eventsMaybeLeftOut > 0)
        layout.stops.push_back ({ layout.tracks.size(), read.eventsMaybeLeftOut });
    track.size = read.end;
    position = end;
    if (layout.lastTrackCut)
    {
        layout.cutAt = end;
        layout.afterCut.add (data + end, limit - end);
        position = limit;
    }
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
    if (! header.has_value() || size - *header < midiChunkHeaderSize + headerFieldsSize)
        return {};

    Layout layout;
    layout.dataEnd = findDataEnd (data, size, *header);
    layout.headerLength = juce::ByteOrder::bigEndianInt (data + *header + 4);
    layout.headerFields = data + *header + midiChunkHeaderSize;
    if (layout.headerLength > size - *header - midiChunkHeaderSize)
        return {};

    // JUCE reads the fields from the six bytes after the length, whatever the length says; the
    // format has readers skip the bytes of a longer header.
    auto afterTrack = false;
    const auto paddingToTheEnd = paddingAtTheEnd (data, MidiFileTrailer (data, size).tagStart());
    for (auto position = *header + midiChunkHeaderSize + juce::jmax (layout.headerLength, headerFieldsSize); position < size;)
    {
        const auto* chunk = data + position;
        const auto left = size - position;
        const auto whole = left >= midiChunkHeaderSize;
        const auto isTrack = whole && std::memcmp (chunk, "MTrk", 4) == 0;
        const auto length = whole ? (size_t) juce::ByteOrder::bigEndianInt (chunk + 4) : size_t { 0 };
        const auto fits = whole && length <= left - midiChunkHeaderSize;
        // An unknown chunk that runs past the end is no chunk of the file's: the bytes of a
        // track whose stated length was short may read as one; nor is one of padding alone,
        // which a word and its terminator read as.
        if (! whole || ! startsLikeAChunk (chunk) || (! isTrack && (! fits || isChunkOfPaddingAlone (position, paddingToTheEnd))))
        {
            // the track just before them is read anew; after anything else, the next track is sought
            if (std::exchange (afterTrack, false))
                readOnTrack (layout, data, size, position);
            else if (! skipToNextTrack (layout, data, size, position))
                break;
            continue;
        }

        const auto body = position + midiChunkHeaderSize;
        if (! isTrack)
        {
            ++layout.unknownChunks;
            position = body + length;
            afterTrack = false;
            continue;
        }

        // A track that runs past the end is the last, cut short, unless another starts within it;
        // what it holds ends with the MIDI data.
        auto available = fits ? length : left - midiChunkHeaderSize;
        if (! fits && layout.dataEnd > body)
            available = juce::jmin (available, layout.dataEnd - body);
        if (! layout.addTrack ({ body, available, length }))
            break;
        position = body + available;
        // one that its end-of-track event ends is read anew only where no chunk follows it
        afterTrack = fits && readWholeEvents (data + body, length).reading.atEndOfTrack();
        if (! afterTrack)
            readOnTrack (layout, data, size, position);
    }
    return layout;
}

/** The first few described, the rest counted ("2 more tracks" and what they did): a broken file
    may have thousands. */
template <typename Item, typename Describe>
juce::String describeFirstFew (const std::vector<Item>& items, Describe describe, const char* more, const char* did)
{
    constexpr size_t named = 3;
    juce::StringArray parts;
    for (size_t i = 0; i < juce::jmin (named, items.size()); ++i)
        parts.add (describe (items[i]));
    if (items.size() > named)
        parts.add (counted (items.size() - named, more) + did);
    return parts.joinIntoString (", ");
}

juce::String describeRelengths (const std::vector<Layout::Relength>& relengths)
{
    const auto describe = [] (const Layout::Relength& relength)
    {
        return "track " + juce::String (relength.track) + " length " + juce::String (relength.stated) + " read as "
             + juce::String (relength.read);
    };
    return describeFirstFew (relengths, describe, "more track length", " read anew");
}

juce::String describeStops (const std::vector<Layout::Stop>& stops)
{
    const auto describe = [] (const Layout::Stop& stop)
    {
        return "track " + juce::String (stop.track) + " ended where a chunk may start, before bytes that would read as "
             + counted (stop.events, "event");
    };
    return describeFirstFew (stops, describe, "more track", " ended where a chunk may start");
}

/** "12 trailing bytes", with what they are ("of text") or "holding 3 events" when they hold any. */
juce::String describeLeftOut (const Layout::LeftOut& leftOut, const char* noun)
{
    auto words = counted (leftOut.bytes, noun);
    if (leftOut.what.isNotEmpty())
        words << " of " << leftOut.what;
    if (leftOut.events > 0)
        words << " holding " << counted (leftOut.events, "event");
    return words;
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
    if (! layout.stops.empty())
        repairs.add (describeStops (layout.stops));
    if (layout.skipped.bytes > 0)
        repairs.add ("skipped " + describeLeftOut (layout.skipped, "stray byte"));
    if (layout.lastTrackCut)
        repairs.add ("cut-short last track ended at its last whole event, at byte " + juce::String (layout.cutAt) + " of the file"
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
