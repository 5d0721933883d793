#pragma once
#include "instruments/player/MidiTrackEvents.h"

/** Where text that people and tools append after a track's events starts ("www.example.com",
    "Track 1", a copyright line), within the text characters that end the track's bytes (from
    textStart to textEnd, MidiFileTrailer); `size` where none does. Such text reads on as the
    track's running-status events as well as printable notes do (drum hits, an arpeggio at 96
    ticks a quarter), so the events tell them apart by their structure, not by words: notes in
    running status repeat in their columns (a delta, a key, a velocity every three bytes), words
    do not.
    An event that the bytes read as follows the events before it where its velocity (its last
    data byte) and its delta or key hold values that the last few events, or the one just
    before it, hold there, and it ends no note that is silent; one character over and over (a
    line of dashes) repeats in every column and follows nothing. Text starts at an event that
    does not follow, where from there to the end fewer events follow than do not; bytes that end
    inside an event count as one that does not (text that ends inside an event cannot be
    events), and bytes that no running status makes events of are text. Fewer than two events'
    bytes may be a note of odd values and what a cut left of the next: they are text only where
    none of their columns holds a value of the notes before them, and four or fewer are not.
    Text never starts within the stated events (`stated`, read from the track's start), nor
    where an end-of-track event follows. The thread that reads a file for the player.
*/
size_t findTrailingText (const MidiTrackEvents& stated, const juce::uint8* track, size_t size, size_t textStart, size_t textEnd);
