/*
 * Builds each case with makeCase, detects its chord once and hands both to four groups of checks:
 * detection, names, Roman numerals and degree labels. The parsers take their part off the front of
 * a text, so a check reads a name from left to right and ends by asking that nothing is left over.
 * Sets of pitch classes and of intervals are ints with one bit for each semitone. All checks
 * report to one Sweep, which counts failures and lets the run go on to the end.
 */
#include "engine/theory/ChordDegrees.h"
#include "engine/theory/ChordDetection.h"
#include "engine/theory/NoteNaming.h"

#include <bit>
#include <gtest/gtest.h>

// Every non-empty pitch-class set with each of its notes as bass, through detection, naming in
// every scheme and key, Roman numerals and degree labels. Names are read back by a parser that
// knows only the schemes' seven natural names, so a wrong spelling shows as a wrong pitch class.
namespace
{
// Semitones of the seven major-scale degrees. The same steps serve as the natural notes from C, so
// both parsers below use it.
constexpr int majorScale[] = { 0, 2, 4, 5, 7, 9, 11 };

// The natural names of each scheme by letter; English solfège writes B flat as "Sib", not "Tib".
const std::vector<std::pair<const char*, int>> naturalNames[3] = {
    { { "C", 0 }, { "D", 1 }, { "E", 2 }, { "F", 3 }, { "G", 4 }, { "A", 5 }, { "B", 6 } },
    { { "Do", 0 }, { "Ré", 1 }, { "Mi", 2 }, { "Fa", 3 }, { "Sol", 4 }, { "La", 5 }, { "Si", 6 } },
    { { "Do", 0 }, { "Re", 1 }, { "Mi", 2 }, { "Fa", 3 }, { "Sol", 4 }, { "La", 5 }, { "Ti", 6 }, { "Si", 6 } },
};

// The bits and the notes describe the same chord; makeCase keeps them in step.
struct Case
{
    int pitchClasses;   // bit i: pitch class i is played
    int bassPitchClass;
    juce::Array<int> notes;

    juce::String describe() const
    {
        juce::StringArray names;
        for (auto note : notes)
            names.add (juce::String (note));
        return "notes " + names.joinIntoString (" ");
    }
};

/** The bass an octave below middle C, then every pitch class above middle C, highest first. */
Case makeCase (int pitchClasses, int bassPitchClass)
{
    // Pitch classes 0, 4 and 7 over bass 4 give the notes 52, 67, 64, 60. The bass is at most 59
    // and so stays the lowest, and since its pitch class is added again above, a case has at least
    // two notes, out of order on purpose.
    Case c { pitchClasses, bassPitchClass, { 48 + bassPitchClass } };
    for (int pitchClass = 11; pitchClass >= 0; --pitchClass)
        if ((pitchClasses >> pitchClass) & 1)
            c.notes.add (60 + pitchClass);
    return c;
}

// The pitch class must be from 0 to 11, so callers reduce theirs first.
bool isPlayed (const Case& c, int pitchClass) { return ((c.pitchClasses >> pitchClass) & 1) != 0; }

int intervalsAbove (const Case& c, int root)
{
    // Turns the set so that the root is bit 0. Pitch classes 0, 4 and 7 seen from root 4 become
    // the intervals 8, 0 and 3.
    int relative = 0;
    for (int interval = 0; interval < 12; ++interval)
        if (isPlayed (c, (root + interval) % 12))
            relative |= 1 << interval;
    return relative;
}

/** Reads a note name from the front of text; returns its pitch class and removes it, or -1. */
int takeNoteName (juce::String& text, int scheme)
{
    int letter = -1, length = 0;
    for (const auto& [name, letterOfName] : naturalNames[scheme])
    {
        const juce::String natural { juce::CharPointer_UTF8 (name) };
        // The longest matching name wins, whatever the order of the table.
        if (text.startsWith (natural) && natural.length() > length)
            letter = letterOfName, length = natural.length();
    }

    if (letter < 0)
        return -1;

    int pitchClass = majorScale[letter];
    // Moves length past the accidental too, so that the cut below removes the whole name.
    if (text[length] == '#' || text[length] == 'b')
        pitchClass += text[length++] == '#' ? 1 : -1;

    text = text.substring (length);
    // Adding 12 first keeps a flat C from turning negative: -1 becomes 11. A sharp B, 12, wraps to
    // 0.
    return (pitchClass + 12) % 12;
}

/** Reads a Roman degree ("bVII", "iv") from the front of text; its interval above the tonic, or -1. */
int takeRomanDegree (juce::String& text, bool& lowercase)
{
    int accidental = 0;
    if (text.startsWithChar ('b') || text.startsWithChar ('#'))
    {
        accidental = text[0] == '#' ? 1 : -1;
        text = text.substring (1);
    }

    // Longer numerals stand before those they begin with. With "V" first, "VII" would be read as a
    // fifth with "II" left over.
    const char* const numerals[] = { "VII", "VI", "V", "IV", "III", "II", "I" };
    const int degrees[] = { 7, 6, 5, 4, 3, 2, 1 };

    for (int i = 0; i < 7; ++i)
    {
        const juce::String upper (numerals[i]);
        for (const auto& form : { upper, upper.toLowerCase() })
        {
            if (text.startsWith (form))
            {
                lowercase = form != upper;
                text = text.substring (form.length());
                // "bVII" gives 11 - 1 = 10.
                return (majorScale[degrees[i] - 1] + accidental + 12) % 12;
            }
        }
    }

    // On failure lowercase keeps the caller's value, but an accidental has already been taken off
    // the text.
    return -1;
}

// Gathers the results of all checks, so one bad case does not end the sweep.
class Sweep
{
public:
    void check (bool ok, const Case& c, const juce::String& what)
    {
        // Failures are all counted but just the first 20 printed, since one mistake can repeat
        // over thousands of cases.
        if (! ok && ++failures <= 20)
            ADD_FAILURE() << c.describe() << ": " << what;
    }

    int failures = 0;
};

/** The chord type's templates; a name must be explained by one of them. */
bool someTemplateExplains (ChordType type, int played, int added, bool full)
{
    for (const auto& row : getChordTemplates())
    {
        // A tone named as added must not belong to the template already.
        if (row.type != type || (added & row.intervals) != 0)
            continue;
        const int inChord = played & ~added;
        // Tones the template has but the notes lack are allowed, so C7 may be played as C E Bb. A
        // played tone outside the template is not. When tones were added, at least two others must
        // remain to carry the chord.
        if ((inChord & ~row.intervals) == 0 && (full || std::popcount ((unsigned) inChord) >= 2))
            return true;
    }
    return false;
}

/** The intervals that a tag of added tones names, ascending, or -1 when it is not such a tag. */
int addedTonesOf (juce::String tag)
{
    int added = 0, last = 0;
    while (tag.isNotEmpty())
    {
        int found = -1;
        for (int interval = 1; interval < 12; ++interval)
            if (tag.startsWith ("(" + juce::String (addedToneNames[(size_t) interval]) + ")"))
                found = interval;
        // Covers two cases at once: no name matched, which leaves -1, or the tone is not higher
        // than the one before. As last starts at 0, an empty tag passes and returns 0.
        if (found <= last)
            return -1;
        added |= 1 << found;
        last = found;
        // The 2 stands for the parentheses.
        tag = tag.substring ((int) std::strlen (addedToneNames[(size_t) found]) + 2);
    }
    return added;
}

void checkDetection (Sweep& sweep, const Case& c, const ChordResult& chord)
{
    sweep.check (chord == detectChord (c.notes), c, "a second detection differs");
    auto reversed = c.notes;
    std::reverse (reversed.begin(), reversed.end());
    sweep.check (chord == detectChord (reversed), c, "the order of the notes changed the chord");
    sweep.check (chord.bass == 48 + c.bassPitchClass, c, "bass " + juce::String (chord.bass) + " is not the lowest note");

    // A single pitch class must give no root, type, name or tag, but the bass is still reported.
    if (std::popcount ((unsigned) c.pitchClasses) < 2)
    {
        sweep.check (chord == ChordResult { -1, noChord, chord.bass, {}, {} }, c, "one pitch class gave chord " + chord.name);
        return;
    }

    sweep.check (chord.root >= 0 && isPlayed (c, chord.root), c, "root " + juce::String (chord.root) + " is not played");
    sweep.check (chord.type >= 0 && chord.type < noChord && chord.type != 22, c, "type " + juce::String (chord.type));
    // A failed check does not stop the function, and the bit shifts below need a real root.
    if (chord.root < 0)
        return;

    const int played = intervalsAbove (c, chord.root);
    const bool noThird = chord.tag == "(no3)";
    // "(no3)" names a missing tone, which addedTonesOf would turn down with -1.
    const int added = noThird ? 0 : addedTonesOf (chord.tag);
    sweep.check (added >= 0, c, "tag " + chord.tag + " is not a list of added tones");
    sweep.check ((added & ~played) == 0, c, "tag " + chord.tag + " names tones that are not played");
    // 0x18 is bits 3 and 4, the minor and the major third.
    sweep.check (! noThird || (played & 0x18) == 0, c, "(no3) with a third played");
    // An unreadable tag gives -1, which as a mask has every bit set, so it is replaced by 0; the
    // check above has reported it by then.
    sweep.check (someTemplateExplains (chord.type, played, juce::jmax (0, added), added == 0), c,
                 "no template of type " + juce::String (chord.type) + " explains " + chord.name);
}

void checkName (Sweep& sweep, const Case& c, const ChordResult& chord, int scheme, int keyIndex)
{
    const auto name = chordDisplayName (chord, scheme, keyIndex);
    const auto where = " in scheme " + juce::String (scheme) + " key " + juce::String (keyIndex);
    sweep.check (name == chordDisplayName (chord, scheme, keyIndex), c, "a second name differs" + where);

    auto rest = name;
    // Also removes the root from rest. For "Do/Mi" in scheme 1 this returns 0 and leaves "/Mi";
    // with an empty body the bass is then read as 4.
    sweep.check (takeNoteName (rest, scheme) == chord.root, c, name + where + " does not start with the root");

    const auto body = chordSuffix (chord.type) + chord.tag;
    sweep.check (rest.startsWith (body), c, name + where + " lacks " + body);
    rest = rest.substring (body.length());

    if (c.bassPitchClass == chord.root)
    {
        sweep.check (rest.isEmpty(), c, name + where + " names a bass that is the root");
        return;
    }

    sweep.check (rest.startsWithChar ('/'), c, name + where + " lacks the bass");
    rest = rest.substring (1);
    // The order matters: the name has to be taken off before rest can be empty.
    sweep.check (takeNoteName (rest, scheme) == c.bassPitchClass && rest.isEmpty(), c, name + where + " names the wrong bass");
}

void checkRoman (Sweep& sweep, const Case& c, const ChordResult& chord, int tonic)
{
    auto text = romanNumeral (chord, tonic);
    const auto where = " with tonic " + juce::String (tonic);
    bool lowercase = false;

    // The parser eats into text, so the messages ask for the numeral again to show it whole.
    sweep.check (takeRomanDegree (text, lowercase) == (chord.root - tonic + 12) % 12, c,
                 romanNumeral (chord, tonic) + where + " has the wrong degree");
    sweep.check (lowercase == romanQuality (chord.type).lowercase, c, romanNumeral (chord, tonic) + where + " has the wrong case");

    const auto& quality = romanQuality (chord.type);
    const auto figure = juce::String (quality.figure) + (quality.figureKind == 1 ? "7" : "");
    // Kind 0 shows no figure, kind 1 the figure with a "7" after it, and other kinds the figure as
    // it is.
    const auto body = juce::String (juce::CharPointer_UTF8 (quality.qualitySign)) + (quality.figureKind == 0 ? juce::String() : figure);
    sweep.check (text.startsWith (body), c, romanNumeral (chord, tonic) + where + " lacks " + body);
    text = text.substring (body.length());

    // Whatever is left must be an inversion, and there is one exactly when the bass is not the
    // root.
    sweep.check (text.isEmpty() == (c.bassPitchClass == chord.root), c, romanNumeral (chord, tonic) + where + ": inversion and bass disagree");
    if (! text.startsWithChar ('/'))
        return;

    text = text.substring (1);
    // Starts as true, so the check passes only if the parser found a numeral and set it to false.
    // The bass degree is upper case even under a minor chord, as in "iii/V".
    bool bassLowercase = true;
    sweep.check (takeRomanDegree (text, bassLowercase) == (c.bassPitchClass - tonic + 12) % 12 && ! bassLowercase && text.isEmpty(),
                 c, romanNumeral (chord, tonic) + where + " has the wrong bass degree");
}

void checkDegreeLabels (Sweep& sweep, const Case& c, const ChordResult& chord)
{
    juce::StringArray labels;
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        if (! isPlayed (c, pitchClass))
            continue;

        // One call gets a MIDI note and the other a bare pitch class, so both forms are exercised.
        const auto arabic = degreeLabel (pitchClass + 60, chord.root, chord.type, true);
        const auto roman = degreeLabel (pitchClass, chord.root, chord.type, false);
        // Two tones of one chord must not share a label, or a reader could not tell them apart.
        sweep.check (arabic.isNotEmpty() && ! labels.contains (arabic), c, "label " + arabic + " is empty or repeated");
        sweep.check (roman.isNotEmpty() && ! roman.containsAnyOf ("0123456789"), c, "Roman label " + roman + " keeps a digit");
        sweep.check ((pitchClass == chord.root) == (arabic == "1"), c, "label 1 is not the root's");
        labels.add (arabic);
    }
}
} // namespace

TEST (ChordSweep, EveryPitchClassSetOverEveryBassIsNamedConsistently)
{
    Sweep sweep;
    int cases = 0;

    // 1 to 4095 are all the non-empty subsets of twelve pitch classes.
    for (int pitchClasses = 1; pitchClasses < 4096; ++pitchClasses)
    {
        for (int bass = 0; bass < 12; ++bass)
        {
            if (((pitchClasses >> bass) & 1) == 0)
                continue;

            const auto c = makeCase (pitchClasses, bass);
            const auto chord = detectChord (c.notes);
            ++cases;

            checkDetection (sweep, c, chord);
            // Without a root there is no name, degree or label to check.
            if (chord.root < 0)
                continue;

            sweep.check (chordDisplayName (chord, 0, 0) == chord.name, c, "the stored name is not the one in C");
            for (int scheme = 0; scheme < 3; ++scheme)
                for (int keyIndex = 0; keyIndex < 24; ++keyIndex)
                    checkName (sweep, c, chord, scheme, keyIndex);

            for (int tonic = 0; tonic < 12; ++tonic)
                checkRoman (sweep, c, chord, tonic);

            checkDegreeLabels (sweep, c, chord);
        }
    }

    // Each pitch class is in half of the 4096 sets, 2048, and is the bass once in each. A smaller
    // count would mean that the loops skipped cases.
    EXPECT_EQ (cases, 12 * 2048);
    EXPECT_EQ (sweep.failures, 0);
}
