#include "instruments/player/MidiTrailingText.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace
{
using Byte = juce::uint8;

/** A channel event's columns: its delta, then its data bytes (-1 where it has fewer). */
using Columns = std::array<int, 3>;

Columns columnsOf (const MidiTrackEvents& events, const Byte* track)
{
    Columns event { (int) std::min (events.delta(), (size_t) 0x0fffffff), -1, -1 };
    const auto dataBytes = (size_t) juce::MidiMessage::getMessageLengthFromFirstByte (events.status()) - 1;
    for (size_t i = 0; i < dataBytes; ++i)
        event[1 + i] = track[events.end() - dataBytes + i];
    return event;
}

/** The last few channel events: a round of drum hits or of an arpeggio, a melody's last notes
    on and off. */
class RecentEvents
{
public:
    void add (const Columns& event) noexcept
    {
        ring[next] = event;
        next = (next + 1) % ring.size();
        count = std::min (count + 1, ring.size());
    }

    /** One of them holds the value in the column. */
    bool hold (size_t column, int value) const noexcept
    {
        return std::any_of (ring.begin(), ring.begin() + (std::ptrdiff_t) count, [&] (const Columns& event) { return event[column] == value; });
    }

private:
    std::array<Columns, 8> ring {};
    size_t next = 0, count = 0;
};

/** The notes that sound, by channel and key, as the events so far leave them. */
class SoundingNotes
{
public:
    /** Takes the event in; false where it ends a note that does not sound. */
    bool take (Byte status, const Columns& event) noexcept
    {
        const auto kind = status & 0xf0;
        if (kind != 0x80 && kind != 0x90)
            return true;
        auto& note = notes[(size_t) (status & 0x0f)][(size_t) (event[1] & 0x7f)];
        if (kind == 0x90 && event[2] > 0)
            return note = true;
        return std::exchange (note, false);
    }

private:
    std::array<std::array<bool, 128>, 16> notes {};
};

/** Which of the event's columns (a bit each, the delta's first) hold values that the recent
    events, or the one just before it, hold there. */
int columnsHeld (const Columns& event, const RecentEvents& recent, const std::optional<Columns>& previous) noexcept
{
    int held = 0;
    for (size_t column = 0; column < event.size(); ++column)
    {
        const auto value = event[column];
        if (value >= 0 && (recent.hold (column, value) || (previous.has_value() && (*previous)[column] == value)))
            held |= 1 << column;
    }
    return held;
}

/** Its last column, a velocity or a controller's value, holds a value of theirs, and so does its
    delta or its key. */
bool follows (const Columns& event, int held) noexcept
{
    const auto last = event[2] >= 0 ? 2 : 1;
    return (held & (1 << last)) != 0 && (held & ~(1 << last)) != 0;
}

/** One character over and over, as a line of dashes draws: it repeats in every column at once. */
bool isOneCharacter (const Columns& event) noexcept
{
    return std::all_of (event.begin(), event.end(), [&] (int value) { return value < 0 || value == event[0]; });
}

/** Two events' bytes in running status: fewer may hold a note of odd values and what a cut left
    of the next, and are text only where they are unlike the notes before them in every column. */
constexpr size_t shortestText = 6;
/** An event in running status and two bytes of the next: fewer are no text. */
constexpr size_t leastTextBytes = 5;
/** A cut inside a running-status note leaves its delta and key at most. */
constexpr size_t mostACutLeaves = 2;
} // namespace

size_t findTrailingText (const MidiTrackEvents& stated, const Byte* track, size_t size, size_t textStart, size_t textEnd)
{
    textStart = std::max (textStart, stated.end());
    // zeros after the text may end the last event it reads as; a line end after it is its own
    auto readEnd = textEnd;
    while (readEnd < size && track[readEnd] == 0)
        ++readEnd;
    if (textEnd <= textStart || readEnd - textStart < leastTextBytes)
        return size;

    MidiTrackEvents events (track);
    RecentEvents recent, beforeText;
    SoundingNotes sounding;
    std::optional<Columns> previous;
    // where text may start, how many events from there follow the ones before it, and not, and
    // whether any of them holds a column of theirs
    auto textFrom = size;
    int followed = 0, notFollowed = 0, anyHeld = 0;
    // the zeros after the text are read only as the end of an event it starts
    for (auto start = events.end(); start < textEnd && events.readNext (readEnd); start = events.end())
    {
        if (events.atEndOfTrack())
            return size;
        if (events.status() >= 0xf0)
            continue;
        const auto event = columnsOf (events, track);
        const auto endsNoSilentNote = sounding.take (events.status(), event);
        if (start >= textStart)
        {
            // text is set against the events before it, not against itself
            const auto held = columnsHeld (event, textFrom == size ? recent : beforeText, previous);
            const auto fits = endsNoSilentNote && ! isOneCharacter (event) && follows (event, held);
            if (textFrom == size && ! fits)
            {
                textFrom = start;
                beforeText = recent;
                followed = notFollowed = anyHeld = 0;
            }
            if (textFrom != size)
            {
                ++(fits ? followed : notFollowed);
                anyHeld |= held;
                // notes that go on past an odd one
                if (followed > notFollowed)
                    textFrom = size;
            }
        }
        recent.add (event);
        previous = event;
    }

    // bytes that end inside an event, or that no status makes events of
    const auto rest = events.end();
    if (rest < textStart)
        return size;
    if (rest < textEnd)
    {
        if (textEnd - rest > mostACutLeaves)
            return std::min (textFrom, rest);
        const Columns cut { track[rest], rest + 1 < textEnd ? track[rest + 1] : -1, -1 };
        if (textFrom == size)
        {
            textFrom = rest;
            followed = notFollowed = anyHeld = 0;
        }
        ++notFollowed;
        anyHeld |= columnsHeld (cut, textFrom == rest ? recent : beforeText, previous);
    }
    if (textFrom == size || notFollowed <= followed)
        return size;
    const auto span = std::max (rest, textEnd) - textFrom;
    return span >= shortestText || (span >= leastTextBytes && anyHeld == 0) ? textFrom : size;
}
