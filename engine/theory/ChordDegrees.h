#pragma once
#include "engine/theory/ChordResult.h"

// Labels of chord tones against the chord root (b3, 9 or bIII, IX) and Roman numerals of chords
// in a key (V7, viiø7, I/III). Pure functions over constant tables; the message thread calls them.

/** How a chord type is drawn as a Roman numeral. Text is UTF-8. */
struct RomanQuality
{
    bool lowercase;
    const char* qualitySign;  // "", "°", "+" or "ø"
    int figureKind;           // 0 none, 1 the figure followed by "7", 2 the figure as it is
    const char* figure;
};

/** The Arabic label of an interval (taken into 0..11) within a chord type. */
juce::String chordToneLabel (int interval, ChordType type);

/** The label of a note (pitch class or MIDI note) against a chord root; empty when either is
    negative. Roman labels write the degree number as a numeral after its sign ("#IX"). */
juce::String degreeLabel (int note, int root, ChordType type, bool arabic);

/** The Roman row of a type; types without a row are drawn like a plain major chord. */
const RomanQuality& romanQuality (ChordType type);

/** The chord's numeral in the key of a tonic, with "/" and the bass degree for an inversion;
    empty when there is no chord. */
juce::String romanNumeral (const ChordResult& chord, int tonicPitchClass);
