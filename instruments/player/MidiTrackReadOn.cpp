#include "instruments/player/MidiTrackReadOn.h"
#include "instruments/player/MidiFileTrailer.h"
#include "instruments/player/MidiTrailingText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace
{
using Byte = juce::uint8;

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
    if (isChunkOfPaddingAlone (at, paddingToTheEnd))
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

bool holdsMoreThanPadding (const Byte* data, size_t start, size_t end) noexcept
{
    return ! std::all_of (data + start, data + end, isPadding);
}

} // namespace

bool startsLikeAChunk (const Byte* chunk) noexcept
{
    return std::all_of (chunk, chunk + 4, [] (Byte c) { return c >= 0x20 && c < 0x7f; });
}

bool isChunkOfPaddingAlone (size_t at, size_t paddingToTheEnd) noexcept
{
    return at + midiChunkHeaderSize >= paddingToTheEnd;
}

MidiTrackReadOn readTrackOn (MidiTrackEvents events, const Byte* track, size_t size)
{
    if (events.atEndOfTrack())
        return { events.end(), true };

    // a tag ends the track's bytes, as a chunk would, and so does text after its events
    const MidiFileTrailer trailer (track, size);
    size = trailer.tagStart();
    const auto text = findTrailingText (events, track, size, trailer.textStart(), trailer.textEnd());
    const auto paddingToTheEnd = paddingAtTheEnd (track, size);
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
            // after what may be a chunk, the bytes are counted as the events they would be
            if (next >= text && ! maybeAChunk.has_value())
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
        if (holdsMoreThanPadding (track, start, events.end()))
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
