#pragma once

// The tempo and time-signature meta events of a MIDI file, in ticks, as the loader reads them.
struct TempoEvent
{
    double tick = 0.0;
    /** The length of a quarter note in seconds. */
    double quarterSeconds = 0.5;
};

struct TimeSignatureEvent
{
    double tick = 0.0;
    /** The raw bytes: beats per bar, and the note value as a power of two. */
    int numerator = 4;
    int denominatorPower = 2;
};
