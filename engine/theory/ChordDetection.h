#pragma once
#include "engine/theory/ChordResult.h"

// Names the chord that a set of notes forms, and re-spells chord names for a naming scheme and
// key. Message thread only: the editor's heartbeat and the widgets' own MIDI polls call it.

/** Matches the notes (any order, duplicates allowed) against the chord templates. */
ChordResult detectChord (const juce::Array<int>& notes);

/** Root name, suffix and tag, then "/" and the bass name when a bass (0..11, or -1 for none)
    differs from the root; the names spelled in a row of the key table. */
juce::String formatChordName (int root, ChordType type, const juce::String& tag, int bassPitchClass,
                              int scheme, int keyIndex);

/** The chord's name in a scheme and key; the stored name for English letters in C major. */
juce::String chordDisplayName (const ChordResult& chord, int scheme, int keyIndex);
