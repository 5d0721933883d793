#pragma once
#include "engine/theory/ChordResult.h"

// What every widget receives when the notes change: the notes, their pitch classes and the chord
// they form. A plain value, built and read on the message thread.
struct NoteSnapshot
{
    /** Fills every field from the sounding and held notes (each sorted here, ascending). */
    static NoteSnapshot fromNotes (juce::Array<int> sounding, juce::Array<int> held);

    juce::Array<int> sounding;       // keys down or held by the sustain pedal, ascending
    juce::Array<int> held;           // keys down, ascending; empty for a widget's own MIDI input
    juce::Array<int> pitchClasses;   // distinct pitch classes of sounding, from the bass up
    ChordResult chord;
    int chordRoot = -1;              // chord.root when a chord was found, else -1
};
