/*
 * Decides how a pitch is written in a key: which letter, which accidental, which octave and
 * whether a sign must be drawn. spellNoteInKey expands the key's signature into one accidental per
 * letter and looks for the letter that sounds the note. Notes outside the key take their spelling
 * from the sharp or flat table instead. The result is then held against the signature to find the
 * sign to show.
 */
#include "engine/theory/KeyTable.h"

namespace
{
// Row i has tonic i % 12 and mode i / 12. A minor key shares the signature of the major key three
// semitones up: C#m has 4 sharps like E.
constexpr std::array<KeyInfo, 24> keyTable {{
    { "C",   0, 0,  0 },
    { "Db",  1, 0, -5 },
    { "D",   2, 0,  2 },
    { "Eb",  3, 0, -3 },
    { "E",   4, 0,  4 },
    { "F",   5, 0, -1 },
    { "F#",  6, 0,  6 },
    { "G",   7, 0,  1 },
    { "Ab",  8, 0, -4 },
    { "A",   9, 0,  3 },
    { "Bb", 10, 0, -2 },
    { "B",  11, 0,  5 },
    { "Cm",  0, 1, -3 },
    { "C#m", 1, 1,  4 },
    { "Dm",  2, 1, -1 },
    { "D#m", 3, 1,  6 },
    { "Em",  4, 1,  1 },
    { "Fm",  5, 1, -4 },
    { "F#m", 6, 1,  3 },
    { "Gm",  7, 1, -2 },
    { "G#m", 8, 1,  5 },
    { "Am",  9, 1,  0 },
    { "Bbm", 10, 1, -5 },
    { "Bm",  11, 1,  2 },
}};

// The values serve as indexes into naturalPitchClasses and the accidental arrays, so they must run
// from 0 in this order.
enum Letter { C, D, E, F, G, A, B };

// A signature of n sharps raises the first n letters; the flats run through the same letters
// backwards.
constexpr std::array<int, 7> orderOfSharps { F, C, G, D, A, E, B };
constexpr std::array<int, 7> orderOfFlats { B, E, A, D, G, C, F };

struct LetterAndAccidental
{
    int letter, accidental;
};

// Spellings of notes outside the key, by pitch class.
constexpr std::array<LetterAndAccidental, 12> sharpTable {{
    { C, 0 }, { C, +1 }, { D, 0 }, { D, +1 }, { E, 0 }, { F, 0 },
    { F, +1 }, { G, 0 }, { G, +1 }, { A, 0 }, { A, +1 }, { B, 0 },
}};
constexpr std::array<LetterAndAccidental, 12> flatTable {{
    { C, 0 }, { D, -1 }, { D, 0 }, { E, -1 }, { E, 0 }, { F, 0 },
    { G, -1 }, { G, 0 }, { A, -1 }, { A, 0 }, { B, -1 }, { B, 0 },
}};

const LetterAndAccidental& outOfKeySpelling (int pitchClass, const KeyInfo& key)
{
    // The note below a minor tonic is written as a raised seventh even in flat keys: pitch class 1
    // in D minor is C#, not Db. Otherwise a signature of 0 or less takes flats.
    const bool raisedLeadingNote = key.mode == 1 && pitchClass == pitchClassOf (key.tonic - 1);
    return (raisedLeadingNote || key.signature > 0 ? sharpTable : flatTable)[(size_t) pitchClass];
}
} // namespace

const std::array<KeyInfo, 24>& getKeyTable()
{
    return keyTable;
}

const KeyInfo& getKeyInfo (int index)
{
    return keyTable[(size_t) juce::jlimit (0, (int) keyTable.size() - 1, index)];
}

std::array<int, 7> keySignatureAccidentals (int signature)
{
    std::array<int, 7> accidentals {};
    const auto& order = signature > 0 ? orderOfSharps : orderOfFlats;
    const int sign = signature > 0 ? 1 : -1;

    // Signature -3 lowers B, E and A and leaves the other letters at 0. The cap at 7 keeps the
    // index inside the order array.
    for (int i = 0; i < juce::jmin (std::abs (signature), 7); ++i)
        accidentals[(size_t) order[(size_t) i]] = sign;

    return accidentals;
}

NoteSpelling spellNoteInKey (int midiNote, const KeyInfo& key)
{
    const int pitchClass = pitchClassOf (midiNote);
    // Sounding octave plus one: 60 / 12 = 5 for octave 4. MIDI 59 has q = 4, so as C-flat it is
    // written in octave 4 though it sounds in octave 3. The callers in NoteNaming pass no negative
    // notes, for which the division would round towards zero.
    const int q = midiNote / 12;
    const auto accidentals = keySignatureAccidentals (key.signature);

    NoteSpelling spelling;
    // The default letter 0 is a real letter, C, so -1 has to mark that the key has no such note.
    spelling.letter = -1;

    for (int letter = 0; letter < 7; ++letter)
    {
        const int accidental = accidentals[(size_t) letter];
        if (pitchClassOf (naturalPitchClasses[(size_t) letter] + accidental) == pitchClass)
        {
            spelling.letter = letter;
            spelling.accidental = accidental;
            // C-flat and B-sharp belong to the octave of their letter, not of their sound.
            spelling.octave = letter == C && pitchClass == 11 ? q
                            : letter == B && pitchClass == 0 ? q - 2
                                                                   : q - 1;
            break;
        }
    }

    if (spelling.letter < 0)
    {
        const auto& fromTable = outOfKeySpelling (pitchClass, key);
        spelling.letter = fromTable.letter;
        spelling.accidental = fromTable.accidental;
        // No octave correction is needed, as neither table contains C-flat or B-sharp.
        spelling.octave = q - 1;
    }

    // In G major an F# gives -2, while F natural differs from the signature's sharp and gives 0, a
    // natural sign to draw.
    spelling.shownAccidental = spelling.accidental == accidentals[(size_t) spelling.letter] ? -2
                                                                                             : spelling.accidental;
    return spelling;
}
