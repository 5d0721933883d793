#pragma once
#include "instruments/player/PlayerEvent.h"

#include <vector>

// A MIDI file parsed for the player: its channel messages in seconds and what the metronome and
// the seek strip take from it. Built on the thread that reads the file; the player reads it on
// the audio thread once it is swapped in.
struct LoadedMidiFile
{
    /** The channel messages of all tracks, sorted by time (equal times keep the file's order). */
    std::vector<PlayerEvent> events;
    /** The last event's time plus a quarter of a second. */
    double length = 0.0;
    int trackCount = 0;
    double tempo = 120.0;
    int numerator = 4;
    int denominator = 4;
    /** The start of every bar in seconds, at most 4096. */
    std::vector<float> barTimes;
};
