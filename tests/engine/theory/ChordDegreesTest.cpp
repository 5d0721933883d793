/*
 * Checks how a chord is written as a Roman numeral relative to a tonic, and how a single note is
 * labelled by its role in a chord. Both are tables of inputs and exact texts, run through one loop
 * each, with rows for negative, unknown and octave-shifted values. The last test covers the table
 * of Roman styles behind the numerals.
 */
#include "engine/theory/ChordDegrees.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::utf8;

// Unscoped, so the names work as plain ints in the tables and in sums such as G + 12.
enum PitchClass { C = 0, Db = 1, D = 2, Eb = 3, E = 4, F = 5, Gb = 6, G = 7, Ab = 8, A = 9, Bb = 10, B = 11 };
} // namespace

TEST (ChordDegrees, RomanNumeralsShowDegreeQualityFigureAndInversion)
{
    // The root and the tonic count as pitch classes, the bass as a MIDI note. Bass 55 is a G, the
    // root of the first row, so no inversion is shown; bass 59 is a B and gives "V7/VII". A bass
    // of -1 adds nothing, a tonic an octave off changes nothing, and a missing root or type gives
    // an empty text.
    const struct { int root; ChordType type; int bass; int tonic; const char* expected; } rows[] = {
        { G, 6, 55, C, "V7" },
        { D, 8, 62, C, "ii7" },
        { B, 2, 59, C, "vii°" },
        { B, 11, 59, C, "viiø7" },
        { C, 7, 60, C, "Imaj7" },
        { Eb, 0, 63, C, "bIII" },
        { Gb, 10, 66, C, "#iv°7" },
        { C, 0, 64, C, "I/III" },
        { G, 6, 59, C, "V7/VII" },
        { Ab, 3, 56, C, "bVI+" },
        { A, 9, 57, C, "vimaj7" },
        { D, 20, 50, C, "ii9" },
        { F, 27, 65, C, "IVmaj7#11add6" },
        { Db, 0, 61, C, "bII" },
        { E, 1, 55, C, "iii/V" },
        { C, 1, 63, C, "i/bIII" },
        { G, 6, -1, C, "V7" },
        { G, 6, 55, G, "I7" },
        { G, 6, 55, G + 12, "I7" },
        { G, 6, 55, G - 12, "I7" },
        { D, 22, 62, C, "II11" },
        { D, 99, 62, C, "II" },
        { -1, 0, 60, C, "" },
        { C, noChord, 60, C, "" },
    };

    for (const auto& row : rows)
    {
        // Name and tag stay empty: root, type and bass must be enough.
        const ChordResult chord { row.root, row.type, row.bass, {}, {} };
        EXPECT_EQ (romanNumeral (chord, row.tonic), utf8 (row.expected))
            << "root " << row.root << " type " << row.type << " bass " << row.bass << " tonic " << row.tonic;
    }
}

TEST (ChordDegrees, ChordTonesAreLabelledByTheirRoleInTheChord)
{
    // The same interval takes its label from the chord type: three semitones over C read "b3" in
    // type 1 but "#9" in type 16, and six read "b5" in type 2 but "#11" in type 0. Notes and roots
    // may be given in any octave, while -1 for either gives an empty label.
    const struct { int note; int root; ChordType type; const char* arabic; const char* roman; } rows[] = {
        { E, C, 0, "3", "III" },
        { Eb, C, 16, "#9", "#IX" },
        { Eb, C, 1, "b3", "bIII" },
        { D, C, 6, "9", "IX" },
        { D, C, 37, "2", "II" },
        { Gb, C, 2, "b5", "bV" },
        { Gb, C, 0, "#11", "#XI" },
        { Gb, C, 12, "b5", "bV" },
        { A, C, 6, "13", "XIII" },
        { A, C, 0, "6", "VI" },
        { F, C, 8, "11", "XI" },
        { F, C, 38, "4", "IV" },
        { Db, C, 0, "b9", "bIX" },
        { Ab, C, 0, "#5", "#V" },
        { Bb, C, 0, "b7", "bVII" },
        { B, C, 7, "7", "VII" },
        { 60, 0, 0, "1", "I" },
        { 64 + 12, C + 12, 0, "3", "III" },
        { E, C, noChord, "3", "III" },
        { A, C, noChord, "6", "VI" },
        { D, C, 22, "2", "II" },
        { G, E, 1, "b3", "bIII" },
        { -1, C, 0, "", "" },
        { E, -1, 0, "", "" },
    };

    for (const auto& row : rows)
    {
        // A lambda, so the text is put together only when a check fails.
        const auto describe = [&] { return "note " + std::to_string (row.note) + " root " + std::to_string (row.root) + " type " + std::to_string (row.type); };
        EXPECT_EQ (degreeLabel (row.note, row.root, row.type, true), row.arabic) << describe();
        EXPECT_EQ (degreeLabel (row.note, row.root, row.type, false), row.roman) << describe();
    }

    // Both intervals reduce to 4 semitones: -8 + 12 and 16 - 12. A bare % 12 would leave the first
    // negative.
    EXPECT_EQ (chordToneLabel (-8, 0), "3");
    EXPECT_EQ (chordToneLabel (16, 0), "3");
}

TEST (ChordDegrees, TypesWithoutARomanRowAreDrawnAsPlainMajor)
{
    for (const ChordType type : { noChord, -1, 42, 1000 })
    {
        const auto& quality = romanQuality (type);
        EXPECT_FALSE (quality.lowercase) << "type " << type;
        EXPECT_STREQ (quality.qualitySign, "") << "type " << type;
        EXPECT_EQ (quality.figureKind, 0) << "type " << type;
        EXPECT_STREQ (quality.figure, "") << "type " << type;
    }

    // The signs are stored as UTF-8 and compared as code points: ø for the half-diminished
    // seventh, ° for diminished.
    EXPECT_EQ (utf8 (romanQuality (11).qualitySign), juce::String::charToString (0x00f8));
    EXPECT_EQ (utf8 (romanQuality (2).qualitySign), juce::String::charToString (0x00b0));
}
