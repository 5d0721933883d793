#pragma once
#include "instruments/player/MidiValueOdds.h"

#include <juce_core/juce_core.h>

#include <vector>

/** How likely bytes are as a track's next events of one channel status, running on as bytes
    without a status read, learned from the track's events before them (MidiValueOdds): the
    deltas and their grid; keys or controller numbers; velocities, values, pressure and bends;
    notes ended where they sound. Prices are bits, the probability's negative log2. The thread
    that reads a file for the player.
*/
class MidiTrackEventOdds
{
public:
    /** Prices events of this channel status. */
    explicit MidiTrackEventOdds (juce::uint8 pricedStatus);

    /** Learns from the track's next event: its delta, its status and its data bytes (none for a
        meta or sysex event). */
    void learn (size_t delta, juce::uint8 status, const juce::uint8* data) noexcept;

    /** The bits of an event of the priced status with the delta and data bytes, of which a cut
        may have left only the first `present`. */
    double bitsOf (size_t delta, const juce::uint8* data, int present) const noexcept;

private:
    juce::uint8 priced;
    MidiValueOdds deltas { 128, true }, firstData, secondData;
    /** A controller's values by its number: a ramp of one goes on among others. */
    std::vector<MidiValueOdds> controllerValues;
    /** The notes that sound on the priced status's channel, and how many. */
    std::array<bool, 128> sounding {};
    int soundingCount = 0;
    /** Of the events of the priced status, how many there were and how many ended a note. */
    int pricedEvents = 0, notesEnded = 0;

    double keyOdds (int key, bool endsANote) const noexcept;
    /** The odds of the data bytes present, for each kind of status. */
    double dataOdds (const juce::uint8* data, int present) const noexcept;
};
