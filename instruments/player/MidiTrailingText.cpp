#include "instruments/player/MidiTrailingText.h"
#include "instruments/player/AppendedTextOdds.h"
#include "instruments/player/MidiTrackEventOdds.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using Byte = juce::uint8;

/** How much cheaper text must be than events, in bits: the odds of 4096 to 1. Real events that
    text prices lower (a note of odd values, what a cut left) stay within it; text of a few
    words clears it. */
constexpr double marginBits = 12.0;
/** What bytes that end inside an event cost as events, beyond what they hold: the file was cut
    there. */
constexpr double cutBits = 4.0;
/** How often what follows the bytes is padding (a line end, a string's terminator, a field's or
    a block's zeros) where they are text that people and tools append, and where they are a
    track's last events, by the endings files have. */
constexpr double textPaddedShare = 2.0 / 3.0, eventsPaddedShare = 1.0 / 8.0;
/** A cut inside a running-status event leaves two of its bytes at most: fewer are no text. */
constexpr size_t shortestText = 3;
/** Text appended after a file is a few lines: where text characters run on for longer, text
    starts within their last so many bytes, which bounds the time spent on a file of them. */
constexpr size_t longestText = 65536;

/** How much likelier the bytes are text than events for what follows them, in bits, beside bytes
    that end the file, for which the margin holds: padding after the text characters and after
    the events they read as makes text 14 times likelier (3.8 bits); after the text alone, the
    zeros after it ending the last event, twice (1 bit). */
double bitsOfWhatFollows (bool textPadded, bool eventsPadded)
{
    const auto share = [] (double paddedShare, bool padded) { return padded ? paddedShare : 1.0 - paddedShare; };
    const auto odds = [&] (bool text, bool events) { return share (textPaddedShare, text) / share (eventsPaddedShare, events); };
    return std::log2 (odds (textPadded, eventsPadded) / odds (false, false));
}

size_t dataBytesOf (Byte status)
{
    return status >= 0xf0 ? 0 : (size_t) juce::MidiMessage::getMessageLengthFromFirstByte (status) - 1;
}

/** Where the first event that starts within the text characters starts, from the track's start,
    and the channel status that reads them on; none where the bytes end before. */
struct TextEvents
{
    size_t start = 0;
    Byte status = 0;
    bool found = false;
};

TextEvents findTextEvents (const Byte* track, size_t readEnd, size_t textStart)
{
    MidiTrackEvents events (track);
    TextEvents text;
    while (events.end() < textStart)
    {
        if (! events.readNext (readEnd) || events.atEndOfTrack())
            return text;
        if (events.status() < 0xf0)
            text.status = events.status();
    }
    text.start = events.end();
    text.found = true;
    return text;
}

/** Each candidate start of text, and the bits of the bytes from it to the end as events. */
struct EventPrices
{
    std::vector<size_t> starts;
    std::vector<double> bitsToTheEnd;
    /** The bytes after the whole events are no events: not what a cut leaves of one. */
    bool restIsNoEvents = false;
    bool endOfTrack = false;
    /** Where the events end, past the text characters where zeros after them end the last. */
    size_t end = 0;
};

EventPrices priceEvents (const Byte* track, size_t readEnd, size_t textEnd, const TextEvents& text)
{
    MidiTrackEventOdds odds (text.status);
    MidiTrackEvents events (track);
    EventPrices prices;
    const auto learn = [&]
    {
        const auto dataBytes = dataBytesOf (events.status());
        odds.learn (events.delta(), events.status(), dataBytes > 0 ? track + events.end() - dataBytes : nullptr);
    };
    while (events.end() < text.start && events.readNext (readEnd))
        learn();
    // the zeros after the text are read only as the end of an event it starts
    for (auto start = events.end(); start < textEnd && events.readNext (readEnd); start = events.end())
    {
        if (events.atEndOfTrack())
        {
            prices.endOfTrack = true;
            return prices;
        }
        const auto dataBytes = dataBytesOf (events.status());
        prices.starts.push_back (start);
        prices.bitsToTheEnd.push_back (odds.bitsOf (events.delta(), track + events.end() - dataBytes, (int) dataBytes));
        learn();
    }
    prices.end = std::max (events.end(), textEnd);
    if (const auto rest = events.end(); rest < textEnd)
    {
        // a running-status event's delta and what a cut left of its data bytes, or bytes that
        // no running status makes events of
        const auto left = textEnd - rest;
        prices.restIsNoEvents = text.status == 0 || left > dataBytesOf (text.status);
        prices.starts.push_back (rest);
        prices.bitsToTheEnd.push_back (prices.restIsNoEvents ? 0.0 : odds.bitsOf (track[rest], track + rest + 1, (int) left - 1) + cutBits);
    }
    for (auto i = prices.bitsToTheEnd.size(); i-- > 1;)
        prices.bitsToTheEnd[i - 1] += prices.bitsToTheEnd[i];
    return prices;
}
} // namespace

size_t findTrailingText (const MidiTrackEvents& stated, const Byte* track, size_t size, size_t textStart, size_t textEnd)
{
    textStart = std::max ({ textStart, stated.end(), textEnd > longestText ? textEnd - longestText : 0 });
    auto readEnd = textEnd;
    while (readEnd < size && track[readEnd] == 0)
        ++readEnd;
    if (textEnd <= textStart || textEnd - textStart < shortestText)
        return size;
    const auto text = findTextEvents (track, readEnd, textStart);
    if (! text.found)
        return size;
    const auto prices = priceEvents (track, readEnd, textEnd, text);
    if (prices.endOfTrack || prices.starts.empty())
        return size;

    // From the end back, the bits of the bytes from each start on as text; text starts where it
    // leads by the most, and by more than the margin. Bytes that are no events are text: the
    // bytes before them are text too only where that leads by more than the margin, and what
    // follows them says nothing.
    const auto followingBits = prices.restIsNoEvents ? 0.0 : bitsOfWhatFollows (textEnd < size, prices.end < size);
    auto textBits = 0.0, textOfNoEvents = 0.0;
    auto at = textEnd;
    auto best = size;
    auto bestLead = marginBits;
    for (auto candidate = prices.starts.size(); candidate-- > 0;)
    {
        const auto start = prices.starts[candidate];
        for (; at > start + 1; --at)
            textBits += AppendedTextOdds::nextBits (at >= 3 ? track[at - 3] : 0, track[at - 2], track[at - 1]);
        if (textEnd - start < shortestText)
            continue;
        const auto textFromHere = textBits + AppendedTextOdds::firstBits (track[start]);
        if (prices.restIsNoEvents && candidate + 1 == prices.starts.size())
        {
            textOfNoEvents = textFromHere;
            best = start;
        }
        else if (const auto lead = prices.bitsToTheEnd[candidate] - textFromHere + textOfNoEvents + followingBits; lead > bestLead)
        {
            best = start;
            bestLead = lead;
        }
    }
    return best;
}
