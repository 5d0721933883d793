#include "engine/theory/KeyTable.h"

#include <gtest/gtest.h>

namespace
{
struct Letter
{
    enum { C, D, E, F, G, A, B };
};
} // namespace

TEST (KeyTable, HoldsTwelveMajorThenTwelveMinorKeysByTonic)
{
    const auto& keys = getKeyTable();
    const char* expectedNames[] = { "C",  "Db",  "D",  "Eb",  "E",  "F",  "F#",  "G",  "Ab",  "A",  "Bb",  "B",
                                    "Cm", "C#m", "Dm", "D#m", "Em", "Fm", "F#m", "Gm", "G#m", "Am", "Bbm", "Bm" };
    const int expectedSignatures[] = { 0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5,
                                       -3, 4, -1, 6, 1, -4, 3, -2, 5, 0, -5, 2 };

    for (int i = 0; i < 24; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_STREQ (keys[(size_t) i].name, expectedNames[i]);
        EXPECT_EQ (keys[(size_t) i].tonic, i % 12);
        EXPECT_EQ (keys[(size_t) i].mode, i / 12);
        EXPECT_EQ (keys[(size_t) i].signature, expectedSignatures[i]);
    }
}

TEST (KeyTable, OutOfRangeIndicesGiveTheFirstOrLastKey)
{
    const struct { int index; const char* name; } rows[] = {
        { -1, "C" }, { -100, "C" }, { 0, "C" }, { 13, "C#m" }, { 23, "Bm" }, { 24, "Bm" }, { 1000, "Bm" },
    };

    for (const auto& row : rows)
        EXPECT_STREQ (getKeyInfo (row.index).name, row.name) << "index " << row.index;
}

TEST (KeyTable, SignaturesSharpenOrFlattenLettersInTheirOrder)
{
    using Accidentals = std::array<int, 7>;
    const struct { int signature; Accidentals expected; } rows[] = {
        { 0, { 0, 0, 0, 0, 0, 0, 0 } },
        { 1, { 0, 0, 0, 1, 0, 0, 0 } },      // F#
        { 2, { 1, 0, 0, 1, 0, 0, 0 } },      // F# C#
        { 6, { 1, 1, 1, 1, 1, 1, 0 } },      // all but B
        { 7, { 1, 1, 1, 1, 1, 1, 1 } },
        { 9, { 1, 1, 1, 1, 1, 1, 1 } },
        { -1, { 0, 0, 0, 0, 0, 0, -1 } },    // Bb
        { -3, { 0, 0, -1, 0, 0, -1, -1 } },  // Bb Eb Ab
        { -5, { 0, -1, -1, 0, -1, -1, -1 } },
        { -8, { -1, -1, -1, -1, -1, -1, -1 } },
    };

    for (const auto& row : rows)
        EXPECT_EQ (keySignatureAccidentals (row.signature), row.expected) << "signature " << row.signature;
}

TEST (KeyTable, SpellsNotesFromTheKeyOrFromTheSharpOrFlatTable)
{
    const struct { int midiNote; int keyIndex; NoteSpelling expected; } rows[] = {
        { 66, 7, { Letter::F, +1, 4, -2 } },   // F#4 in G major: given by the signature
        { 65, 7, { Letter::F, 0, 4, 0 } },     // F4 in G major: outside the key, natural sign
        { 71, 12, { Letter::B, 0, 4, 0 } },    // B4 in C minor: the raised leading note, from the sharp table
        { 69, 12, { Letter::A, 0, 4, 0 } },    // A4 in C minor: the signature flattens A
        { 65, 6, { Letter::E, +1, 4, -2 } },   // F4 in F# major is E#
        { 61, 0, { Letter::D, -1, 4, -1 } },   // C#4 in C major: the flat table
        { 63, 2, { Letter::D, +1, 4, +1 } },   // D#4 in D major: sharp table for a sharp key
        { 63, 3, { Letter::E, -1, 4, -2 } },   // Eb4 in Eb major
        { 68, 21, { Letter::G, +1, 4, +1 } },  // G#4 in A minor: leading note with no signature
        { 60, 0, { Letter::C, 0, 4, -2 } },
        { 0, 0, { Letter::C, 0, -1, -2 } },
        { 127, 0, { Letter::G, 0, 9, -2 } },
        { 71, 1, { Letter::B, 0, 4, 0 } },     // B4 in Db major: a natural sign against the signature's Bb
    };

    for (const auto& row : rows)
    {
        const auto spelling = spellNoteInKey (row.midiNote, getKeyInfo (row.keyIndex));
        const auto describe = [&] { return "note " + std::to_string (row.midiNote) + " in key " + std::to_string (row.keyIndex); };
        EXPECT_EQ (spelling.letter, row.expected.letter) << describe();
        EXPECT_EQ (spelling.accidental, row.expected.accidental) << describe();
        EXPECT_EQ (spelling.octave, row.expected.octave) << describe();
        EXPECT_EQ (spelling.shownAccidental, row.expected.shownAccidental) << describe();
    }
}

TEST (KeyTable, BSharpAndCFlatAreWrittenInTheOctaveOfTheirLetter)
{
    const KeyInfo sevenSharps { "C#", 1, 0, 7 };
    const KeyInfo sevenFlats { "Cb", 11, 0, -7 };
    const struct { int midiNote; const KeyInfo& key; int letter; int octave; } rows[] = {
        { 72, sevenSharps, Letter::B, 4 },  // sounds as C5
        { 60, sevenSharps, Letter::B, 3 },
        { 71, sevenFlats, Letter::C, 5 },   // sounds as B4
        { 59, sevenFlats, Letter::C, 4 },
    };

    for (const auto& row : rows)
    {
        const auto spelling = spellNoteInKey (row.midiNote, row.key);
        EXPECT_EQ (spelling.letter, row.letter) << "note " << row.midiNote << " in " << row.key.name;
        EXPECT_EQ (spelling.octave, row.octave) << "note " << row.midiNote << " in " << row.key.name;
        EXPECT_EQ (spelling.shownAccidental, -2) << "note " << row.midiNote << " in " << row.key.name;
    }
}
