/*
 * Checks chord detection from notes to displayed name. Note names are turned into MIDI numbers and
 * passed to detectChord, whose result carries root, type, bass, name and tag; further tests format
 * such results in other naming schemes and keys. The template and type tables are checked on their
 * own, and NoteSnapshot is checked to agree with a direct call of detectChord. Roots are pitch
 * classes from 0 to 11, with -1 for none, while the bass in a ChordResult is a MIDI note.
 */
#include "engine/theory/ChordDetection.h"
#include "engine/theory/NoteSnapshot.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::utf8;

/** "C4 Eb4 G#5" as MIDI notes, middle C being C4. */
juce::Array<int> notesFromNames (const char* text)
{
    // Semitones above C for the letters A to G in alphabetical order, so A comes first with 9 and
    // C third with 0. A token must start with one of these capitals, since the letter is used as
    // the index.
    constexpr int naturals[] = { 9, 11, 0, 2, 4, 5, 7 };
    juce::Array<int> notes;

    for (auto token : juce::StringArray::fromTokens (text, " ", ""))
    {
        int pitchClass = naturals[token[0] - 'A'];
        int rest = 1;
        // An accidental shifts the pitch by one and moves the start of the octave number from the
        // second character to the third.
        if (token[1] == '#' || token[1] == 'b')
            pitchClass += token[rest++] == '#' ? 1 : -1;
        // "C4" gives 0 + 12 * 5 = 60, "Eb4" gives 3 + 60 = 63 and "G#5" gives 8 + 12 * 6 = 80.
        notes.add (pitchClass + 12 * (token.substring (rest).getIntValue() + 1));
    }

    return notes;
}
} // namespace

TEST (ChordDetection, NamesTheChordThatTheNotesForm)
{
    // Some rows pin down choices. Two notes of one pitch class form no chord but still report
    // their bass, unlike a single note. Cdim7 and Adim7 have the same pitch classes, as have Caug
    // and Eaug, so the bass decides the root. C and G alone are read from G, as a fourth, hence
    // "Gsus4/C". With all twelve notes, the five that C13 lacks end up in the tag.
    const struct { const char* notes; const char* name; int root; ChordType type; int bass; const char* tag; } rows[] = {
        { "", "", -1, noChord, -1, "" },
        { "C4", "", -1, noChord, -1, "" },
        { "C4 C5", "", -1, noChord, 60, "" },
        { "C4 E4 G4", "C", 0, 0, 60, "" },
        { "E4 G4 C5", "C/E", 0, 0, 64, "" },
        { "G4 E4 C4 C5 E5", "C", 0, 0, 60, "" },
        { "C4 E4", "C", 0, 0, 60, "" },
        { "C4 Eb4", "Cm", 0, 1, 60, "" },
        { "C4 E4 G4 Bb4", "C7", 0, 6, 60, "" },
        { "C4 E4 Bb4", "C7", 0, 6, 60, "" },
        { "C4 Eb4 Gb4 A4", "Cdim7", 0, 10, 60, "" },
        { "A3 C4 Eb4 Gb4", "Adim7", 9, 10, 57, "" },
        { "C4 E4 G4 A4", "C6", 0, 4, 60, "" },
        { "A3 C4 E4 G4", "Am7", 9, 8, 57, "" },
        { "C4 G4", "Gsus4/C", 7, 38, 60, "" },
        { "C4 G4 B4", "Cmaj7(no3)", 0, 7, 60, "(no3)" },
        { "C4 Db4 D4", "C13(b9)", 0, 30, 60, "(b9)" },
        { "C4 E4 G#4", "Caug", 0, 3, 60, "" },
        { "E4 G#4 C5", "Eaug", 4, 3, 64, "" },
        { "B3 D4 F4 A4", "Bm7b5", 11, 11, 59, "" },
        { "C4 E4 G4 Bb4 D5 A5", "C13", 0, 30, 60, "" },
        { "Eb4 C4 G4 E4 Bb4", "C7#9", 0, 16, 60, "" },
        { "C4 D4 F4 G4", "G7sus4/C", 7, 39, 60, "" },
        { "C4 C#4 D4 Eb4 E4 F4 F#4 G4 G#4 A4 A#4 B4", "C13(b9)(b3/#9)(#11/b5)(#5/b13)(7)", 0, 30, 60,
          "(b9)(b3/#9)(#11/b5)(#5/b13)(7)" },
    };

    for (const auto& row : rows)
    {
        const auto chord = detectChord (notesFromNames (row.notes));
        // The name goes before the tag here, though the table keeps them apart.
        const ChordResult expected { row.root, row.type, row.bass, row.name, row.tag };
        EXPECT_EQ (chord, expected) << "notes " << row.notes << " gave " << chord.name << " root " << chord.root
                                    << " type " << chord.type << " bass " << chord.bass << " tag " << chord.tag;
    }
}

TEST (ChordDetection, NamesAreFormattedInTheSchemeAndKey)
{
    // The bass is a pitch class here, not a MIDI note. A bass of -1 or one equal to the root adds
    // no slash. Values out of range show as "?" in their own place: root 12 gives "?", type 99
    // gives "C?" and bass 12 gives "C/?".
    const struct { int root; ChordType type; const char* tag; int bass; int scheme; int keyIndex; const char* expected; } rows[] = {
        { 0, 0, "", -1, 0, 0, "C" },
        { 0, 0, "", 4, 1, 0, "Do/Mi" },
        { 4, 0, "", 4, 0, 0, "E" },
        { 8, 0, "", -1, 0, 4, "G#" },
        { 1, 8, "(b9)", 6, 2, 0, "Rebm7(b9)/Solb" },
        { 2, 11, "", 5, 1, 14, "Rém7b5/Fa" },
        { 6, 10, "", 0, 0, 7, "F#dim7/C" },
        { 0, 99, "", -1, 0, 0, "C?" },
        { 0, 0, "", 12, 0, 0, "C/?" },
        { 12, 0, "", -1, 0, 0, "?" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (formatChordName (row.root, row.type, row.tag, row.bass, row.scheme, row.keyIndex), utf8 (row.expected))
            << "root " << row.root << " type " << row.type << " bass " << row.bass << " scheme " << row.scheme << " key " << row.keyIndex;

    // The spelling expected in scheme 0 and key 0, flats throughout. Pitch class 9 over the bass
    // (9 + 3) % 12 = 0 must read "Am/C".
    const juce::StringArray inC { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
        EXPECT_EQ (formatChordName (pitchClass, 1, {}, (pitchClass + 3) % 12, 0, 0),
                   inC[pitchClass] + "m/" + inC[(pitchClass + 3) % 12]);
}

TEST (ChordDetection, DisplayNamesAreRespelledOnlyOutsideLetterNamesInC)
{
    const ChordResult cOverE { 0, 0, 64, "C/E", "" };
    const ChordResult aFlat { 8, 0, 56, "Ab", "" };
    const ChordResult rootless { 0, 0, -1, "C", "" };
    // A name that no formatting could produce, so the result shows whether the stored name was
    // returned or a new one built: "stored" in key 0, "C" in key 1.
    const ChordResult stored { 0, 0, 60, "stored", "" };
    const ChordResult none { -1, noChord, 60, "", "" };
    // With a root but no type there is nothing to build a name from, so the stored name is
    // returned in any scheme.
    const ChordResult typeless { 0, noChord, 60, "stored", "" };

    // The rows refer to the chords above instead of copying them, so those must stay in scope for
    // the loop.
    const struct { const ChordResult& chord; int scheme; int keyIndex; const char* expected; } rows[] = {
        { cOverE, 1, 0, "Do/Mi" },
        { aFlat, 0, 4, "G#" },
        { aFlat, 0, 0, "Ab" },
        { rootless, 1, 0, "Do" },
        { stored, 0, 0, "stored" },
        { stored, 0, 1, "C" },
        { none, 1, 5, "" },
        { typeless, 2, 3, "stored" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (chordDisplayName (row.chord, row.scheme, row.keyIndex), utf8 (row.expected))
            << row.chord.name << " in scheme " << row.scheme << " key " << row.keyIndex;
}

TEST (ChordDetection, TemplatesCoverEveryTypeButEleven)
{
    const auto templates = getChordTemplates();
    ASSERT_EQ (templates.size(), 54u);

    for (ChordType type = 0; type < noChord; ++type)
    {
        const auto first = std::find_if (templates.begin(), templates.end(), [type] (auto& row) { return row.type == type; });
        // Type 22 must have no template and every other type at least one. Detection can therefore
        // not arrive at type 22, though it does have a suffix.
        EXPECT_EQ (first == templates.end(), type == 22) << "type " << type;
        EXPECT_NE (chordSuffix (type), "?") << "type " << type;
    }

    // Intervals count from the root, so each template must contain 0.
    for (const auto& row : templates)
        EXPECT_TRUE (containsInterval (row.intervals, 0)) << "type " << row.type;
}

TEST (ChordDetection, TypesKnowTheirSuffixIntervalsAndDefiningTone)
{
    // Intervals and defining tones are semitones above the root: the 9 of type 30 is its
    // thirteenth brought down an octave. A defining tone of -1 means none. Type 22 keeps its
    // suffix but has just the root as its interval, the same set that types out of range get.
    const struct { ChordType type; const char* suffix; IntervalSet intervals; int definingTone; } rows[] = {
        { 0, "", intervalSet ({ 0, 4, 7 }), -1 },
        { 11, "m7b5", intervalSet ({ 0, 3, 6, 10 }), -1 },
        { 15, "7b9#5", intervalSet ({ 0, 1, 4, 8, 10 }), -1 },
        { 23, "m11", intervalSet ({ 0, 2, 3, 5, 10 }), 5 },
        { 27, "maj7#11(add6)", intervalSet ({ 0, 4, 6, 7, 9, 11 }), 6 },
        { 30, "13", intervalSet ({ 0, 2, 4, 5, 7, 9, 10 }), 9 },
        { 40, "9sus4", intervalSet ({ 0, 2, 5, 7, 10 }), 2 },
        { 22, "11", intervalSet ({ 0 }), -1 },
        { noChord, "?", intervalSet ({ 0 }), -1 },
        { -1, "?", intervalSet ({ 0 }), -1 },
        { 99, "?", intervalSet ({ 0 }), -1 },
    };

    for (const auto& row : rows)
    {
        EXPECT_EQ (chordSuffix (row.type), row.suffix) << "type " << row.type;
        EXPECT_EQ (chordIntervals (row.type), row.intervals) << "type " << row.type;
        EXPECT_EQ (chordDefiningTone (row.type), row.definingTone) << "type " << row.type;
    }
}

TEST (ChordDetection, SnapshotsCarryTheNotesTheirPitchClassesAndTheChord)
{
    // Pitch classes follow the sorted notes from the bass up, each once, and are not sorted
    // themselves: 64, 67, 72, 76 give 4, 7, 0. Held notes may be empty while others sound, and the
    // chord comes from the sounding ones.
    const struct { juce::Array<int> sounding, held, sortedSounding, pitchClasses; const char* chordName; int chordRoot; } rows[] = {
        { { 67, 60, 72, 64 }, { 64, 60 }, { 60, 64, 67, 72 }, { 0, 4, 7 }, "C", 0 },
        { { 64, 67, 72, 76 }, {}, { 64, 67, 72, 76 }, { 4, 7, 0 }, "C/E", 0 },
        { { 62 }, { 62 }, { 62 }, { 2 }, "", -1 },
        { { 60, 72 }, {}, { 60, 72 }, { 0 }, "", -1 },
        { {}, {}, {}, {}, "", -1 },
    };

    for (const auto& row : rows)
    {
        const auto snapshot = NoteSnapshot::fromNotes (row.sounding, row.held);
        // The rows are const and sort works in place, so the expected order is made on a copy.
        auto sortedHeld = row.held;
        sortedHeld.sort();
        const auto describe = juce::String ("sounding ") + juce::String (row.sounding.size()) + " notes from "
                            + juce::String (row.sounding.isEmpty() ? -1 : row.sounding[0]);

        EXPECT_EQ (snapshot.sounding, row.sortedSounding) << describe;
        EXPECT_EQ (snapshot.held, sortedHeld) << describe;
        EXPECT_EQ (snapshot.pitchClasses, row.pitchClasses) << describe;
        EXPECT_EQ (snapshot.chord, detectChord (row.sortedSounding)) << describe;
        EXPECT_EQ (snapshot.chord.name, row.chordName) << describe;
        EXPECT_EQ (snapshot.chordRoot, row.chordRoot) << describe;
    }
}
