/*
 * Turns semitone distances into text in two ways: a note against its chord root, and a chord root
 * or bass against the tonic of a key. For the first, degreeLabel reduces both notes,
 * chordToneLabel picks an Arabic label from the tones of the type's first template, and
 * romanDegreeLabel may swap the digits for a numeral. For the second, romanNumeral joins a row of
 * degrees, chosen by distance, with a row of romanQualities, chosen by type. Both tables are
 * indexed directly, so distances must pass through pitchClassOf and types through romanQuality
 * first.
 */
#include "engine/theory/ChordDegrees.h"
#include "engine/theory/KeyTable.h"

namespace
{
struct Degree
{
    const char* accidental;
    const char* numeral;
};

// By interval above the tonic.
constexpr std::array<Degree, 12> degrees {{
    { "", "I" }, { "b", "II" }, { "", "II" }, { "b", "III" }, { "", "III" }, { "", "IV" },
    { "#", "IV" }, { "", "V" }, { "b", "VI" }, { "", "VI" }, { "b", "VII" }, { "", "VII" },
}};

// By chord type; the last row serves noChord and unknown types.
constexpr std::array<RomanQuality, 42> romanQualities {{
    /*  0 */ { false, "",  0, "" },
    /*  1 */ { true,  "",  0, "" },
    /*  2 */ { true,  "°", 0, "" },
    /*  3 */ { false, "+", 0, "" },
    /*  4 */ { false, "",  2, "6" },
    /*  5 */ { true,  "",  2, "6" },
    /*  6 */ { false, "",  1, "" },
    /*  7 */ { false, "",  1, "maj" },
    /*  8 */ { true,  "",  1, "" },
    /*  9 */ { true,  "",  1, "maj" },
    /* 10 */ { true,  "°", 1, "" },
    /* 11 */ { true,  "ø", 1, "" },
    /* 12 */ { false, "",  2, "7b5" },
    /* 13 */ { false, "",  2, "7#5" },
    /* 14 */ { false, "",  2, "7b9" },
    /* 15 */ { false, "",  2, "7b9#5" },
    /* 16 */ { false, "",  2, "7#9" },
    /* 17 */ { false, "",  2, "7alt" },
    /* 18 */ { false, "",  2, "9" },
    /* 19 */ { false, "",  2, "maj9" },
    /* 20 */ { true,  "",  2, "9" },
    /* 21 */ { true,  "",  2, "maj9" },
    /* 22 */ { false, "",  2, "11" },
    /* 23 */ { true,  "",  2, "11" },
    /* 24 */ { false, "",  2, "maj7#11" },
    /* 25 */ { false, "",  2, "maj9#11" },
    /* 26 */ { false, "",  2, "maj13#11" },
    /* 27 */ { false, "",  2, "maj7#11add6" },
    /* 28 */ { false, "",  2, "maj7add6" },
    /* 29 */ { false, "",  2, "9add4" },
    /* 30 */ { false, "",  2, "13" },
    /* 31 */ { false, "",  2, "maj13" },
    /* 32 */ { true,  "",  2, "13" },
    /* 33 */ { false, "",  2, "6/9" },
    /* 34 */ { true,  "",  2, "6/9" },
    /* 35 */ { false, "",  2, "add9" },
    /* 36 */ { true,  "",  2, "add9" },
    /* 37 */ { false, "",  2, "sus2" },
    /* 38 */ { false, "",  2, "sus4" },
    /* 39 */ { false, "",  2, "7sus4" },
    /* 40 */ { false, "",  2, "9sus4" },
    /* 41 */ { false, "",  0, "" },
}};

// Degree numbers of chord-tone labels as numerals; 8, 10 and 12 never occur.
struct Numeral
{
    int number;
    const char* text;
};

constexpr std::array<Numeral, 10> numerals {{
    { 1, "I" }, { 2, "II" }, { 3, "III" }, { 4, "IV" }, { 5, "V" },
    { 6, "VI" }, { 7, "VII" }, { 9, "IX" }, { 11, "XI" }, { 13, "XIII" },
}};

// Types whose template has interval 6 as its fifth. Types 24 to 27 hold interval 6 as well, but
// there it is a #11, so the intervals alone can't tell the two apart.
constexpr std::array<ChordType, 4> flatFifthTypes { 2, 10, 11, 12 };

juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

juce::String degreeText (int interval)
{
    const auto& degree = degrees[(size_t) pitchClassOf (interval)];
    return juce::String (degree.accidental) + degree.numeral;
}

// Splits at the first digit: "#11" gives the sign "#" and the number 11, and comes back as "#XI".
// The input must contain a digit, as each label of chordToneLabel does.
juce::String romanDegreeLabel (const juce::String& arabic)
{
    const int digits = arabic.indexOfAnyOf ("0123456789");
    const int number = arabic.substring (digits).getIntValue();

    for (const auto& numeral : numerals)
        if (numeral.number == number)
            return arabic.substring (0, digits) + numeral.text;

    return arabic;
}
} // namespace

juce::String chordToneLabel (int interval, ChordType type)
{
    // noChord is read as a major triad, so interval 2 becomes "9". Another type without a template
    // gets the bare root from chordIntervals, and interval 2 stays "2".
    const auto intervals = type == noChord ? intervalSet ({ 0, 4, 7 }) : chordIntervals (type);
    const bool hasThird = containsInterval (intervals, 3) || containsInterval (intervals, 4);
    // Interval 9 is a 13 only above a seventh: "6" for type 4, "13" for type 30.
    const bool hasSeventh = containsInterval (intervals, 10) || containsInterval (intervals, 11);

    switch (pitchClassOf (interval))
    {
        case 0:  return "1";
        case 1:  return "b9";
        case 2:  return hasThird ? "9" : "2";
        // With a major third in the template, interval 3 can't be the chord's third, so it is the
        // "#9", as in type 16.
        case 3:  return containsInterval (intervals, 4) ? "#9" : "b3";
        case 4:  return "3";
        case 5:  return hasThird ? "11" : "4";
        case 6:  return std::find (flatFifthTypes.begin(), flatFifthTypes.end(), type) != flatFifthTypes.end() ? "b5" : "#11";
        case 7:  return "5";
        case 8:  return "#5";
        case 9:  return hasSeventh ? "13" : "6";
        case 10: return "b7";
        default: return "7";
    }
}

juce::String degreeLabel (int note, int root, ChordType type, bool arabic)
{
    // Must come before the reduction, since pitchClassOf turns -1 into 11 and a missing root would
    // pass as B.
    if (note < 0 || root < 0)
        return {};

    const auto label = chordToneLabel (pitchClassOf (note) - pitchClassOf (root), type);
    return arabic || label.isEmpty() ? label : romanDegreeLabel (label);
}

const RomanQuality& romanQuality (ChordType type)
{
    const bool known = type >= 0 && type < noChord;
    return romanQualities[(size_t) (known ? type : noChord)];
}

juce::String romanNumeral (const ChordResult& chord, int tonicPitchClass)
{
    if (chord.root < 0 || chord.type == noChord)
        return {};

    const int tonic = pitchClassOf (tonicPitchClass);
    // The distance is chromatic and ignores the mode: C major in A minor gives 0 - 9 = -9, taken
    // to 3, hence "bIII".
    const auto& degree = degrees[(size_t) pitchClassOf (chord.root - tonic)];
    const auto& quality = romanQuality (chord.type);

    const juce::String numeral (degree.numeral);
    auto text = degree.accidental + (quality.lowercase ? numeral.toLowerCase() : numeral) + utf8 (quality.qualitySign);

    if (quality.figureKind == 1)
        text << quality.figure << "7";
    else if (quality.figureKind == 2)
        text << quality.figure;

    // The bass is a MIDI note and the root a pitch class, so the bass is reduced before they are
    // compared. Its degree counts from the tonic, not from the chord root: G7 over B in C major
    // has bass 59, 59 % 12 = 11, and ends as "V7/VII".
    if (chord.bass >= 0 && chord.bass % 12 != chord.root)
        text << "/" << degreeText (chord.bass % 12 - tonic);

    return text;
}
