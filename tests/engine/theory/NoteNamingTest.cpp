/*
 * These tables of cases fix how notes and keys are written, each row giving inputs and the exact
 * text expected. Pitch classes run from 0 for C to 11 for B, letters from 0 for C to 6 for B, and
 * key indices hold twelve majors and then twelve minors. Expected texts pass through utf8, so
 * accented names compare as characters. The naming calls take their scheme as an argument; the
 * current scheme is shared state that one test sets and reads back.
 */
#include "engine/theory/NoteNaming.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::utf8;

// Splits at spaces, so a word's place in the text is its pitch class.
juce::StringArray words (const char* text) { return juce::StringArray::fromTokens (utf8 (text), " ", ""); }
} // namespace

TEST (NoteNaming, TablesHoldTheNamesOfEveryScheme)
{
    const struct { int scheme; const char* sharps; const char* flats; } rows[] = {
        { 0, "C C# D D# E F F# G G# A A# B", "C Db D Eb E F Gb G Ab A Bb B" },
        { 1, "Do Do# Ré Ré# Mi Fa Fa# Sol Sol# La La# Si", "Do Réb Ré Mib Mi Fa Solb Sol Lab La Sib Si" },
        { 2, "Do Do# Re Re# Mi Fa Fa# Sol Sol# La La# Ti", "Do Reb Re Mib Mi Fa Solb Sol Lab La Sib Ti" },
    };

    for (const auto& row : rows)
    {
        const auto sharps = words (row.sharps), flats = words (row.flats);
        // StringArray gives an empty string for an index past its end, so a row with a word too
        // few fails the comparison instead of reading outside the array.
        for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
        {
            EXPECT_EQ (sharpNoteName (pitchClass, row.scheme), sharps[pitchClass]) << "scheme " << row.scheme << ", " << pitchClass;
            EXPECT_EQ (flatNoteName (pitchClass, row.scheme), flats[pitchClass]) << "scheme " << row.scheme << ", " << pitchClass;
        }
    }

    // Length counts characters: the accented letter takes two bytes in UTF-8, so a name built byte
    // by byte would have length 3.
    EXPECT_EQ (flatNoteName (2, 1).length(), 2) << "Ré is one e-acute, not two bytes";
}

TEST (NoteNaming, OutOfRangeInputsGiveAQuestionMarkAndSchemesAreClamped)
{
    // A bad pitch class, letter or accidental has no sensible neighbour and gives "?", while a bad
    // scheme moves to the nearest one: 5 becomes 2, hence "Ti", and -3 becomes 0, hence "Db".
    const struct { juce::String actual; const char* expected; } rows[] = {
        { sharpNoteName (12, 0), "?" },
        { flatNoteName (-1, 0), "?" },
        { noteNameFromSpelling (7, 0, 0), "?" },
        { noteNameFromSpelling (-1, 0, 0), "?" },
        { noteNameFromSpelling (0, 2, 0), "?" },
        { pitchClassNameInKey (12, 1, 0), "?" },
        { flatNoteName (10, 2), "Sib" },
        { sharpNoteName (11, 2), "Ti" },
        { flatNoteName (1, 1), "Réb" },
        { sharpNoteName (11, 5), "Ti" },
        { flatNoteName (1, -3), "Db" },
    };

    for (size_t i = 0; i < std::size (rows); ++i)
        EXPECT_EQ (rows[i].actual, utf8 (rows[i].expected)) << "row " << i;
}

TEST (NoteNaming, TheCurrentSchemeStartsAtZeroAndIsClamped)
{
    // Has to come before the loop, and holds only while nothing earlier in the process has set a
    // scheme.
    EXPECT_EQ (getNoteNamingScheme(), 0);

    // The range is 0 to 2: 5 is stored as 2 and -3 as 0, while 1 and 2 stay as they are.
    const struct { int set; int expected; } rows[] = { { 1, 1 }, { 5, 2 }, { -3, 0 }, { 2, 2 } };
    for (const auto& row : rows)
    {
        setNoteNamingScheme (row.set);
        EXPECT_EQ (getNoteNamingScheme(), row.expected) << "set " << row.set;
    }
}

TEST (NoteNaming, SpellingsWithoutATableEntryGetTheirOwnSign)
{
    // Letter 0 with accidental -1 sounds as pitch class 11, which the tables call B or Si. The
    // name has to keep the letter instead, so scheme 1 joins "Do" and "b" to give "Dob".
    const struct { int letter; int accidental; int scheme; const char* expected; } rows[] = {
        { 0, -1, 0, "Cb" }, { 3, -1, 0, "Fb" }, { 2, 1, 0, "E#" }, { 6, 1, 0, "B#" },
        { 0, -1, 1, "Dob" }, { 3, -1, 1, "Fab" }, { 2, 1, 1, "Mi#" }, { 6, 1, 1, "Si#" },
        { 6, 1, 2, "Ti#" }, { 1, -1, 1, "Réb" }, { 4, 1, 1, "Sol#" }, { 6, -1, 2, "Sib" },
        { 1, 0, 1, "Ré" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (noteNameFromSpelling (row.letter, row.accidental, row.scheme), utf8 (row.expected))
            << "letter " << row.letter << ", accidental " << row.accidental << ", scheme " << row.scheme;
}

TEST (NoteNaming, NamesWithOctaveFollowTheKeyAndTheMiddleCOctave)
{
    // The octave shifts with the number given to middle C: note 60 lies five octaves above note 0,
    // so with middle C as 4 note 0 is in octave -1, and 127 is in octave 9. The key picks the
    // spelling, so 61 is Db in C major but C# in G major. A negative note gives empty text, not
    // "?".
    const struct { int midiNote, middleCOctave, scheme, keyIndex; const char* expected; } rows[] = {
        { 60, 4, 0, 0, "C4" },
        { 61, 4, 0, 0, "Db4" },
        { 61, 4, 0, 7, "C#4" },
        { 61, 4, 1, 0, "Réb4" },
        { 60, 3, 0, 0, "C3" },
        { 0, 4, 0, 0, "C-1" },
        { 127, 4, 2, 0, "Sol9" },
        { 65, 4, 1, 6, "Mi#4" },
        { -1, 4, 0, 0, "" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (noteNameWithOctave (row.midiNote, row.middleCOctave, row.scheme, row.keyIndex), utf8 (row.expected))
            << "note " << row.midiNote << ", middle C " << row.middleCOctave << ", scheme " << row.scheme << ", key " << row.keyIndex;
}

TEST (NoteNaming, PitchClassesAreSpelledInTheKey)
{
    // The key's own spelling comes first: pitch class 5 is E# in F# major because that signature
    // sharpens E. B lies outside C minor's signature, which has Bb, and is still written as a
    // plain B.
    const struct { int pitchClass, scheme, keyIndex; const char* expected; } rows[] = {
        { 5, 0, 6, "E#" },   // F# major
        { 5, 0, 0, "F" },
        { 1, 0, 0, "Db" },
        { 1, 0, 2, "C#" },   // D major
        { 11, 0, 12, "B" },  // C minor's leading note
        { 10, 1, 5, "Sib" }, // F major
        { -1, 0, 0, "?" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (pitchClassNameInKey (row.pitchClass, row.scheme, row.keyIndex), utf8 (row.expected))
            << "pitch class " << row.pitchClass << ", scheme " << row.scheme << ", key " << row.keyIndex;
}

TEST (NoteNaming, TheLongestNameIsTheLastOfTheLongest)
{
    // Length is counted in characters and a tie goes to the higher pitch class. In C major Db, Eb,
    // Gb, Ab and Bb all have two, so Bb wins; in scheme 1 Solb wins outright with four.
    const struct { int scheme, keyIndex; const char* expected; } rows[] = {
        { 0, 0, "Bb" },
        { 0, 6, "A#" },
        { 1, 0, "Solb" },
        { 1, 6, "Sol#" },
        { 2, 0, "Solb" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (longestNoteName (row.scheme, row.keyIndex), utf8 (row.expected)) << "scheme " << row.scheme << ", key " << row.keyIndex;
}

TEST (NoteNaming, EnglishNamesAreLocalisedKeepingTheirSuffix)
{
    // Only the leading note name is translated: "Ebmaj7" splits into "Eb", which becomes "Mib",
    // and "maj7", which is kept. Text that starts with no known note, such as "H", comes back
    // unchanged.
    const struct { const char* english; int scheme; const char* expected; } rows[] = {
        { "Bbm", 1, "Sibm" },
        { "C#m", 2, "Do#m" },
        { "H", 1, "H" },
        { "F#", 0, "F#" },
        { "", 1, "" },
        { "Dm", 1, "Rém" },
        { "D", -1, "D" },
        { "B", 7, "Ti" },
        { "Ebmaj7", 1, "Mibmaj7" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (localiseNoteName (row.english, row.scheme), utf8 (row.expected)) << row.english << " in scheme " << row.scheme;
}

TEST (NoteNaming, KeysAreNamedShortOrInWords)
{
    // Key indices are clamped to 0 to 23 before naming, so 99 gives the last key, B minor, and -4
    // the first, C major. The short form marks minor with "m" and leaves major bare.
    const struct { juce::String actual; const char* expected; } rows[] = {
        { keyDisplayName (15, 1), "Ré# minor" },
        { keyDisplayName (0, 0), "C major" },
        { keyDisplayName (21, 2), "La minor" },
        { keyDisplayName (22, 0), "Bb minor" },
        { keyDisplayName (99, 1), "Si minor" },
        { keyName (13, 1), "Do#m" },
        { keyName (-4, 1), "Do" },
        { keyName (10, 2), "Sib" },
    };

    for (size_t i = 0; i < std::size (rows); ++i)
        EXPECT_EQ (rows[i].actual, utf8 (rows[i].expected)) << "row " << i;
}
