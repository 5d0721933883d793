#pragma once
#include "instruments/player/MidiTrackEvents.h"

/** Where text that people and tools append after a track's events starts ("www.example.com",
    "Track 1", a copyright line), within the text characters that end the track's bytes (from
    textStart to textEnd, MidiFileTrailer); `size` where none does. Such text reads on as the
    track's running-status events as well as printable events do (drum hits, a melody, a ramp
    of a controller at 96 or 120 ticks a quarter), so two prices of the bytes from each event
    on to the end are set side by side: as the track's next events, learnt from the events
    before them (MidiTrackEventOdds), bytes that end inside an event paying for the cut as
    well, and as text (AppendedTextOdds). Text starts at the event from which it is cheaper by
    the most, where that is more than a clear margin and the text is three characters or
    more; where neither is clearly ahead, the bytes stay events. Zeros after the text may end
    the last event it reads as; a line end after it is its own. Padding after the text (a line
    end, a string's terminator, a field's zeros) counts for it: text is followed by padding far
    more often than a track's last events are. Text starts within the last 64 KiB of the
    characters, and never within the stated events (`stated`, read from the track's start),
    nor where an end-of-track event follows. The thread that reads a file for the player.
*/
size_t findTrailingText (const MidiTrackEvents& stated, const juce::uint8* track, size_t size, size_t textStart, size_t textEnd);
