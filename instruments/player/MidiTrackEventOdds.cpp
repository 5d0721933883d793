/*
 * Scores how well bytes fit as a track's next event, against the events learned so far. Events
 * must be learned in track order, since notes that sound are followed along with the value
 * statistics. Pricing multiplies the delta's odds by those of the data bytes, chosen by kind of
 * status, and changes no state, so several candidates can be priced between two learned events.
 */
#include "instruments/player/MidiTrackEventOdds.h"

#include <algorithm>
#include <cmath>

namespace
{
using Byte = juce::uint8;

constexpr int noteOff = 0x80, noteOn = 0x90, keyPressure = 0xa0, controller = 0xb0, pitchBend = 0xe0;

/** A note's end, as a note-off or a note-on of velocity 0, ends one that sounds, but for a few
    that end a note twice. */
constexpr double endsASoundingNote = .9;
/** Key pressure presses a key that sounds, mostly. */
constexpr double pressesASoundingKey = .7;

int kindOfStatus (Byte status) noexcept
{
    return status & 0xf0;
}
} // namespace

MidiTrackEventOdds::MidiTrackEventOdds (Byte pricedStatus)
    : priced (pricedStatus), firstData (kindOfStatus (pricedStatus) == pitchBend ? 0x4000 : 0x80), secondData (0x80)
{
    // Stays empty for other kinds, so it may be indexed only when the priced status is a
    // controller.
    if (kindOfStatus (priced) == controller)
        controllerValues.assign (0x80, MidiValueOdds (0x80));
}

void MidiTrackEventOdds::learn (size_t delta, Byte status, const Byte* data) noexcept
{
    deltas.learn ((int) std::min (delta, (size_t) 0x0fffffff));
    if (status >= 0xf0 || data == nullptr)
        return;

    const auto kind = kindOfStatus (status);
    if ((status & 0x0f) == (priced & 0x0f) && (kind == noteOff || kind == noteOn))
    {
        const auto on = kind == noteOn && data[1] > 0;
        // The count moves only when the flag flips, so a repeated note-on or note-off keeps it
        // equal to the number of set flags, by which the odds divide.
        if (auto& note = sounding[(size_t) (data[0] & 0x7f)]; note != on)
        {
            soundingCount += on ? 1 : -1;
            note = on;
        }
    }
    if (status != priced)
        return;

    ++pricedEvents;
    if (kind == noteOff || (kind == noteOn && data[1] == 0))
        ++notesEnded;
    if (kind == controller)
        controllerValues[(size_t) (data[0] & 0x7f)].learn (data[1]);
    // A bend is one 14-bit value: bytes 0x00, 0x40 give 0x40 << 7 = 8192. The key of a velocity-0
    // note-on is not learned, so it doesn't count as a key started.
    if (kind == pitchBend)
        firstData.learn (data[0] | (data[1] << 7));
    else if (kind != noteOn || data[1] > 0)
        firstData.learn (data[0]);
    if (kind == noteOff || kind == keyPressure || (kind == noteOn && data[1] > 0))
        secondData.learn (data[1]);
}

double MidiTrackEventOdds::keyOdds (int key, bool endsANote) const noexcept
{
    const auto learnt = firstData.probability (key);
    if (! endsANote || soundingCount == 0)
        return learnt;
    // With four notes sounding and a learnt probability of .02, a sounding key gets .9 / 4 + .1 *
    // .02 = .227, a silent one .002.
    return endsASoundingNote * (sounding[(size_t) key] ? 1.0 / soundingCount : 0.0) + (1.0 - endsASoundingNote) * learnt;
}

double MidiTrackEventOdds::dataOdds (const Byte* data, int present) const noexcept
{
    if (present == 0)
        return 1.0;
    const int first = data[0], second = present > 1 ? data[1] : -1;
    switch (kindOfStatus (priced))
    {
        case noteOn:
        {
            // Stays strictly between 0 and 1: one half before any event, (3 + 1) / (8 + 2) = .4
            // after 3 ends in 8.
            const auto ends = (notesEnded + 1.0) / (pricedEvents + 2.0);
            // Without its velocity the event may be either, so both cases are summed by weight.
            if (second < 0)
                return ends * keyOdds (first, true) + (1.0 - ends) * keyOdds (first, false);
            if (second == 0)
                return ends * keyOdds (first, true);
            return (1.0 - ends) * keyOdds (first, false) * secondData.probability (second);
        }
        case noteOff:
            return keyOdds (first, true) * (second < 0 ? 1.0 : secondData.probability (second));
        case keyPressure:
        {
            const auto key = soundingCount == 0 ? firstData.probability (first)
                                                : pressesASoundingKey * (sounding[(size_t) first] ? 1.0 / soundingCount : 0.0)
                                                      + (1.0 - pressesASoundingKey) * firstData.probability (first);
            return key * (second < 0 ? 1.0 : secondData.probability (second));
        }
        case controller:
            return firstData.probability (first) * (second < 0 ? 1.0 : controllerValues[(size_t) first].probability (second));
        case pitchBend:
            // The low seven bits alone are priced evenly, as firstData holds whole bends.
            return second < 0 ? 1.0 / 0x80 : firstData.probability (first | (second << 7));
        default:
            return firstData.probability (first);
    }
}

double MidiTrackEventOdds::bitsOf (size_t delta, const Byte* data, int present) const noexcept
{
    const auto odds = deltas.probability ((int) std::min (delta, (size_t) 0x0fffffff)) * dataOdds (data, present);
    // Odds of 1/4 for the delta and 1/128 for the data make 2 + 7 = 9 bits.
    return odds > 0.0 ? -std::log2 (odds) : HUGE_VAL;
}
