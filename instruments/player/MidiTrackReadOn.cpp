#include "instruments/player/MidiTrackReadOn.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

namespace
{
using Byte = juce::uint8;

/** What editors, transfers and block writers add after a file: zeros, line ends, and the
    end-of-file mark that pads a transfer's last block. */
bool isPadding (Byte byte) noexcept
{
    return byte == 0x00 || byte == '\n' || byte == '\r' || byte == 0x1a;
}

size_t skipPadding (const Byte* data, size_t size, size_t from) noexcept
{
    while (from < size && isPadding (data[from]))
        ++from;
    return from;
}

/** A chunk's length read big-endian, as the format writes it, and little-endian, as RIFF does. */
std::array<size_t, 2> chunkLengths (const Byte* chunk) noexcept
{
    return { juce::ByteOrder::bigEndianInt (chunk + 4), juce::ByteOrder::littleEndianInt (chunk + 4) };
}

bool fitsAt (size_t size, size_t at, size_t length) noexcept
{
    return length <= size - at - midiChunkHeaderSize;
}

bool chunkHeaderAt (const Byte* data, size_t size, size_t at) noexcept
{
    if (at > size || size - at < midiChunkHeaderSize || ! startsLikeAChunk (data + at))
        return false;
    const auto lengths = chunkLengths (data + at);
    return std::any_of (lengths.begin(), lengths.end(), [&] (size_t length) { return fitsAt (size, at, length); });
}

enum class Ahead
{
    events,
    maybeAChunk,
    chunk
};

/** A header whose length fits is a chunk where it ends at the end of the bytes, at padding to
    their end, or at another chunk's header (after RIFF's pad byte, say): running-status events
    may read as a header, but hardly as one that ends there. */
Ahead whatStartsAt (const Byte* data, size_t size, size_t at, size_t paddingToTheEnd) noexcept
{
    if (! chunkHeaderAt (data, size, at))
        return Ahead::events;
    for (const auto length : chunkLengths (data + at))
    {
        if (! fitsAt (size, at, length))
            continue;
        const auto end = at + midiChunkHeaderSize + length;
        const auto next = end < size && data[end] == 0 ? end + 1 : end;
        if (end >= paddingToTheEnd || chunkHeaderAt (data, size, next))
            return Ahead::chunk;
    }
    return Ahead::maybeAChunk;
}

/** Where the padding that runs to the end of the bytes starts. */
size_t paddingAtTheEnd (const Byte* data, size_t size) noexcept
{
    auto start = size;
    while (start > 0 && isPadding (data[start - 1]))
        --start;
    return start;
}

/** The tag that taggers append to any file: 128 bytes from "TAG". */
constexpr size_t id3v1TagSize = 128;

/** What people write after a file: printable characters, tabs and line ends. Its bytes hold no
    status and no delta longer than a byte. */
bool isText (Byte byte) noexcept
{
    return (byte >= 0x20 && byte < 0x7f) || byte == '\t' || byte == '\n' || byte == '\r';
}

/** Fewer printable bytes than this may as well be a track's last events in running status: a
    note and its end ("`?P`?", the zero of its velocity read as padding). */
constexpr size_t shortestText = 8;

/** Bytes at the end that a sequencer could not have written as a track's events: text, padding
    and an ID3v1 tag, as people and taggers append them to a file. Read with the track's running
    status, text would play as notes. */
struct Trailer
{
    /** Where the text starts, and where it ends before the padding and tag after it. */
    size_t textStart = 0, textEnd = 0;
    bool tagged = false;

    Trailer (const Byte* data, size_t size) noexcept
    {
        tagged = size >= id3v1TagSize && std::memcmp (data + size - id3v1TagSize, "TAG", 3) == 0;
        textEnd = paddingAtTheEnd (data, tagged ? size - id3v1TagSize : size);
        textStart = textEnd;
        while (textStart > 0 && isText (data[textStart - 1]))
            --textStart;
        if (textEnd - textStart < shortestText)
            textStart = textEnd;
    }

    /** Only the trailer lies at and after the position: text, or padding before a tag. Padding
        alone is left to the reading, which reads it as events of padding. */
    bool startsBy (size_t position) const noexcept
    {
        return position >= textStart && (position < textEnd || tagged);
    }
};
} // namespace

bool startsLikeAChunk (const Byte* chunk) noexcept
{
    return std::all_of (chunk, chunk + 4, [] (Byte c) { return c >= 0x20 && c < 0x7f; });
}

MidiTrackReadOn readTrackOn (MidiTrackEvents events, const Byte* track, size_t size)
{
    if (events.atEndOfTrack())
        return { events.end(), true };

    const auto paddingToTheEnd = paddingAtTheEnd (track, size);
    const Trailer trailer (track, size);
    // the end of the last event that holds more than padding, and how many events that makes
    auto end = events.end();
    size_t read = 0, held = 0;
    // where a chunk may start: the end and the events held before it
    std::optional<std::pair<size_t, size_t>> maybeAChunk;
    for (auto lookAhead = true;;)
    {
        if (std::exchange (lookAhead, false))
        {
            const auto next = skipPadding (track, size, end);
            if (trailer.startsBy (next))
                break;
            const auto ahead = whatStartsAt (track, size, next, paddingToTheEnd);
            if (ahead == Ahead::chunk)
                break;
            if (ahead == Ahead::maybeAChunk && ! maybeAChunk.has_value())
                maybeAChunk = { end, held };
        }

        const auto start = events.end();
        if (! events.readNext (size))
        {
            if (! maybeAChunk.has_value())
                return { end, false, end < paddingToTheEnd };
            break;
        }
        ++read;
        if (events.atEndOfTrack())
            return { events.end(), true };
        if (! std::all_of (track + start, track + events.end(), isPadding))
        {
            end = events.end();
            held = read;
            lookAhead = true;
        }
    }
    if (maybeAChunk.has_value())
        return { maybeAChunk->first, false, false, held - maybeAChunk->second };
    return { end };
}
