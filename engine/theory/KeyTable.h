#pragma once
#include <juce_core/juce_core.h>

#include <array>

// The fixed table of 24 keys that every key setting indexes, and the speller that writes a MIDI
// note in a key. Constant data and pure functions; the message thread calls them.

/** One row of the key table. */
struct KeyInfo
{
    const char* name;   // short English name, e.g. "F#m"
    int tonic;          // pitch class of the tonic, 0 = C
    int mode;           // 0 major, 1 minor
    int signature;      // n > 0: n sharps, n < 0: -n flats
};

/** How a MIDI note is written in a key. Letters 0..6 are C..B. */
struct NoteSpelling
{
    int letter = 0;
    int accidental = 0;       // -1 flat, 0 natural, +1 sharp
    int octave = 0;           // written octave, MIDI 60 in octave 4
    int shownAccidental = 0;  // the sign to draw, or -2 when the key signature already gives it
};

/** Pitch classes 0..11 of the letters C..B. */
constexpr std::array<int, 7> naturalPitchClasses { 0, 2, 4, 5, 7, 9, 11 };

/** A note number (or any interval) taken into 0..11, negative values included. */
constexpr int pitchClassOf (int note) { return ((note % 12) + 12) % 12; }

/** Twelve major keys by tonic, then twelve minor keys by tonic. */
const std::array<KeyInfo, 24>& getKeyTable();

/** The row of an index; a negative index gives row 0 and one above 23 gives row 23. */
const KeyInfo& getKeyInfo (int index);

/** The accidental that a key signature gives each letter, indexed by letter. */
std::array<int, 7> keySignatureAccidentals (int signature);

/** Spells a note from the key's own notes, else from the sharp or flat table. */
NoteSpelling spellNoteInKey (int midiNote, const KeyInfo& key);
