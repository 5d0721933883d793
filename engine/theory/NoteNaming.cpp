/*
 * Writes notes and keys as text, along two paths that end in the same name table. Pitches are
 * spelled in a key by spellNoteInKey, and noteNameFromSpelling turns the letter and accidental
 * into a table entry. Ready English names are parsed by localiseNoteName, which swaps the note and
 * keeps the rest of the text. The current scheme is the only changeable state; the naming
 * functions don't read it, so callers pass the scheme they want.
 */
#include "engine/theory/NoteNaming.h"
#include "engine/theory/KeyTable.h"

namespace
{
// Each array is indexed by scheme. For the seven natural notes both arrays hold the same names, so
// either serves for a natural.
struct NameRow
{
    const char* sharp[3];
    const char* flat[3];
};

// By pitch class: the sharp and flat names in schemes 0, 1 and 2, as UTF-8.
constexpr std::array<NameRow, 12> nameTable {{
    { { "C",  "Do",   "Do"   }, { "C",  "Do",   "Do"   } },
    { { "C#", "Do#",  "Do#"  }, { "Db", "Réb",  "Reb"  } },
    { { "D",  "Ré",   "Re"   }, { "D",  "Ré",   "Re"   } },
    { { "D#", "Ré#",  "Re#"  }, { "Eb", "Mib",  "Mib"  } },
    { { "E",  "Mi",   "Mi"   }, { "E",  "Mi",   "Mi"   } },
    { { "F",  "Fa",   "Fa"   }, { "F",  "Fa",   "Fa"   } },
    { { "F#", "Fa#",  "Fa#"  }, { "Gb", "Solb", "Solb" } },
    { { "G",  "Sol",  "Sol"  }, { "G",  "Sol",  "Sol"  } },
    { { "G#", "Sol#", "Sol#" }, { "Ab", "Lab",  "Lab"  } },
    { { "A",  "La",   "La"   }, { "A",  "La",   "La"   } },
    { { "A#", "La#",  "La#"  }, { "Bb", "Sib",  "Sib"  } },
    { { "B",  "Si",   "Ti"   }, { "B",  "Si",   "Ti"   } },
}};

constexpr int letterC = 0, letterE = 2, letterF = 3, letterB = 6;

// Written only through the setter, which clamps, so the getter returns 0..2.
int currentScheme = 0;

// A scheme of -1 becomes 0 here, not the current scheme; a widget that follows the current one
// must look it up before calling.
int clampScheme (int scheme) { return juce::jlimit (0, 2, scheme); }

juce::String tableName (const char* const (&names)[3], int scheme)
{
    return juce::String (juce::CharPointer_UTF8 (names[clampScheme (scheme)]));
}

bool isPitchClass (int pitchClass) { return pitchClass >= 0 && pitchClass < 12; }

// Uses the real accidental rather than shownAccidental, since a name in text has no key signature
// beside it: F# stays "F#" in G major.
juce::String nameOfSpelling (const NoteSpelling& spelling, int scheme)
{
    return noteNameFromSpelling (spelling.letter, spelling.accidental, scheme);
}
} // namespace

int getNoteNamingScheme()
{
    return currentScheme;
}

void setNoteNamingScheme (int scheme)
{
    currentScheme = clampScheme (scheme);
}

juce::String sharpNoteName (int pitchClass, int scheme)
{
    return isPitchClass (pitchClass) ? tableName (nameTable[(size_t) pitchClass].sharp, scheme) : "?";
}

juce::String flatNoteName (int pitchClass, int scheme)
{
    return isPitchClass (pitchClass) ? tableName (nameTable[(size_t) pitchClass].flat, scheme) : "?";
}

juce::String noteNameFromSpelling (int letter, int accidental, int scheme)
{
    // Protects the index into naturalPitchClasses, and limits the code below to one semitone
    // either way.
    if (letter < 0 || letter > 6 || accidental < -1 || accidental > 1)
        return "?";

    const int natural = naturalPitchClasses[(size_t) letter];

    if (accidental == 0)
        return flatNoteName (natural, scheme);

    // Cb, Fb, E# and B# have no entry of their own in the tables.
    if (accidental < 0)
        return letter == letterC || letter == letterF ? flatNoteName (natural, scheme) + "b"
                                                      : flatNoteName (pitchClassOf (natural - 1), scheme);

    // A semitone above E is the row of F, which would turn E sharp into "F". Adding the sign to
    // the letter's own name keeps the spelling: "Mi#" in scheme 1.
    return letter == letterE || letter == letterB ? flatNoteName (natural, scheme) + "#"
                                                  : sharpNoteName (pitchClassOf (natural + 1), scheme);
}

juce::String pitchClassNameInKey (int pitchClass, int scheme, int keyIndex)
{
    if (! isPitchClass (pitchClass))
        return "?";

    // Adding 60 leaves the pitch class as it is and gives a valid MIDI note; the octave of the
    // spelling is not used.
    return nameOfSpelling (spellNoteInKey (pitchClass + 60, getKeyInfo (keyIndex)), scheme);
}

juce::String noteNameWithOctave (int midiNote, int middleCOctave, int scheme, int keyIndex)
{
    if (midiNote < 0)
        return {};

    const auto spelling = spellNoteInKey (midiNote, getKeyInfo (keyIndex));
    // The spelling counts MIDI 60 as octave 4, so the difference to middleCOctave shifts it: with
    // middleCOctave 3, MIDI 61 in C major gives 4 + 3 - 4 = 3, "Db3".
    return nameOfSpelling (spelling, scheme) + juce::String (spelling.octave + middleCOctave - 4);
}

juce::String longestNoteName (int scheme, int keyIndex)
{
    juce::String longest;

    // Of equal lengths the later name wins.
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        auto name = pitchClassNameInKey (pitchClass, scheme, keyIndex);
        // Length is counted in characters, not drawn width. Scheme 0 in C major has five names of
        // two characters, and the last of them, "Bb", is returned.
        if (name.length() >= longest.length())
            longest = name;
    }

    return longest;
}

juce::String localiseNoteName (const juce::String& englishName, int scheme)
{
    constexpr std::array<int, 7> naturalOfLetterAtoG { 9, 11, 0, 2, 4, 5, 7 };
    const auto first = englishName[0];

    // Text that does not start with a capital A to G comes back unchanged, and so does an empty
    // name, whose first character is the terminator. Past this test index 1 can be read, as it is
    // at worst the terminator.
    if (scheme <= 0 || first < 'A' || first > 'G')
        return englishName;

    const int natural = naturalOfLetterAtoG[(size_t) (first - 'A')];
    const auto sign = englishName[1];

    // "F#m" in scheme 1 gives 5 + 1 = 6, "Fa#", and the text from index 2, "m", is put back:
    // "Fa#m".
    if (sign == '#')
        return sharpNoteName (pitchClassOf (natural + 1), scheme) + englishName.substring (2);
    if (sign == 'b')
        return flatNoteName (pitchClassOf (natural - 1), scheme) + englishName.substring (2);
    return flatNoteName (natural, scheme) + englishName.substring (1);
}

juce::String keyName (int keyIndex, int scheme)
{
    return localiseNoteName (getKeyInfo (keyIndex).name, scheme);
}

juce::String keyDisplayName (int keyIndex, int scheme)
{
    const auto& key = getKeyInfo (keyIndex);
    juce::String tonic (key.name);

    // Removes the short minor mark before the word is added, so that "F#m" becomes "F# minor" and
    // not "F#m minor".
    if (key.mode == 1 && tonic.endsWithChar ('m'))
        tonic = tonic.dropLastCharacters (1);

    return localiseNoteName (tonic, scheme) + (key.mode == 1 ? " minor" : " major");
}
