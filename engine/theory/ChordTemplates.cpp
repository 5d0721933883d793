/*
 * Answers what a chord type is called, which intervals it has and which tone it can't do without,
 * from three constant tables. The suffixes are indexed by type, while the templates are in
 * matching order and may hold several rows for one type. The matcher walks all the rows through
 * getChordTemplates, but chordIntervals searches them for the first row of a type. Row order
 * therefore affects both detection and the labels built on chordIntervals.
 */
#include "engine/theory/ChordTemplates.h"

namespace
{
// By type; 41 is noChord.
constexpr std::array<const char*, 42> suffixes {
    /*  0 */ "", "m", "dim", "aug", "6", "m6",
    /*  6 */ "7", "maj7", "m7", "m(maj7)", "dim7", "m7b5",
    /* 12 */ "7b5", "7#5", "7b9", "7b9#5", "7#9", "7alt",
    /* 18 */ "9", "maj9", "m9", "m(maj9)", "11", "m11",
    /* 24 */ "maj7#11", "maj9#11", "maj13#11", "maj7#11(add6)", "maj7(add6)", "9(add4)",
    /* 30 */ "13", "maj13", "m13", "6/9", "m6/9", "add9",
    /* 36 */ "m(add9)", "sus2", "sus4", "7sus4", "9sus4", "?",
};

// Each row contains interval 0, the root. Rows of one type need not be neighbours and mostly
// differ in which tones they leave out, such as the fifth. Type 22 has a suffix but no row, so
// matching never yields it.
constexpr std::array<ChordTemplate, 54> templates {{
    { intervalSet ({ 0, 2, 4, 5, 7, 9, 10 }), 30 },
    { intervalSet ({ 0, 2, 4, 5, 7, 9, 11 }), 31 },
    { intervalSet ({ 0, 2, 3, 5, 7, 9, 10 }), 32 },
    { intervalSet ({ 0, 2, 4, 7, 9, 10 }), 30 },
    { intervalSet ({ 0, 2, 4, 7, 9, 11 }), 31 },
    { intervalSet ({ 0, 2, 3, 7, 9, 10 }), 32 },
    { intervalSet ({ 0, 2, 4, 7, 9 }), 33 },
    { intervalSet ({ 0, 2, 3, 7, 9 }), 34 },
    { intervalSet ({ 0, 2, 4, 7, 10 }), 18 },
    { intervalSet ({ 0, 2, 4, 5, 10 }), 29 },
    { intervalSet ({ 0, 2, 4, 7, 11 }), 19 },
    { intervalSet ({ 0, 4, 7, 9, 11 }), 28 },
    { intervalSet ({ 0, 2, 3, 7, 10 }), 20 },
    { intervalSet ({ 0, 2, 3, 7, 11 }), 21 },
    { intervalSet ({ 0, 1, 4, 7, 10 }), 14 },
    { intervalSet ({ 0, 1, 4, 8, 10 }), 15 },
    { intervalSet ({ 0, 1, 8, 10 }), 15 },
    { intervalSet ({ 0, 1, 3, 4, 8, 10 }), 17 },
    { intervalSet ({ 0, 3, 4, 7, 10 }), 16 },
    { intervalSet ({ 0, 2, 5, 7, 10 }), 40 },
    { intervalSet ({ 0, 5, 7, 10 }), 39 },
    { intervalSet ({ 0, 2, 3, 5, 10 }), 23 },
    { intervalSet ({ 0, 3, 5, 7, 10 }), 23 },
    { intervalSet ({ 0, 3, 5, 8, 10 }), 23 },
    { intervalSet ({ 0, 2, 3, 5, 7, 10 }), 23 },
    { intervalSet ({ 0, 4, 6, 7, 11 }), 24 },
    { intervalSet ({ 0, 4, 6, 11 }), 24 },
    { intervalSet ({ 0, 2, 4, 6, 7, 11 }), 25 },
    { intervalSet ({ 0, 2, 4, 6, 11 }), 25 },
    { intervalSet ({ 0, 2, 4, 6, 7, 9, 11 }), 26 },
    { intervalSet ({ 0, 2, 4, 6, 9, 11 }), 26 },
    { intervalSet ({ 0, 4, 6, 7, 9, 11 }), 27 },
    { intervalSet ({ 0, 4, 6, 9, 11 }), 27 },
    { intervalSet ({ 0, 2, 4, 9, 10 }), 30 },
    { intervalSet ({ 0, 2, 4, 9, 11 }), 31 },
    { intervalSet ({ 0, 2, 3, 9, 10 }), 32 },
    { intervalSet ({ 0, 4, 7, 11 }), 7 },
    { intervalSet ({ 0, 4, 7, 10 }), 6 },
    { intervalSet ({ 0, 3, 7, 10 }), 8 },
    { intervalSet ({ 0, 3, 7, 11 }), 9 },
    { intervalSet ({ 0, 3, 6, 10 }), 11 },
    { intervalSet ({ 0, 3, 6, 9 }), 10 },
    { intervalSet ({ 0, 4, 8, 10 }), 13 },
    { intervalSet ({ 0, 4, 6, 10 }), 12 },
    { intervalSet ({ 0, 4, 7, 9 }), 4 },
    { intervalSet ({ 0, 3, 7, 9 }), 5 },
    { intervalSet ({ 0, 2, 4, 7 }), 35 },
    { intervalSet ({ 0, 2, 3, 7 }), 36 },
    { intervalSet ({ 0, 4, 7 }), 0 },
    { intervalSet ({ 0, 3, 7 }), 1 },
    { intervalSet ({ 0, 3, 6 }), 2 },
    { intervalSet ({ 0, 4, 8 }), 3 },
    { intervalSet ({ 0, 2, 7 }), 37 },
    { intervalSet ({ 0, 5, 7 }), 38 },
}};

using TypeSet = juce::uint64;

// One bit per type, so types must stay below 64. The 1 is widened to TypeSet before the shift
// because types such as 40 lie beyond the bits of a 32-bit int.
constexpr TypeSet typeSet (std::initializer_list<ChordType> types)
{
    TypeSet set = 0;
    for (auto type : types)
        set |= TypeSet (1) << type;
    return set;
}

struct DefiningTone
{
    int interval;
    TypeSet types;
};

// A type may stand in one row only, as chordDefiningTone returns the first hit. The 9 of type 30
// makes fitsTemplate refuse C E G Bb for each row of that type outright, instead of just scoring
// it lower.
constexpr std::array<DefiningTone, 4> definingTones {{
    { 9, typeSet ({ 4, 5, 28, 30, 31, 32 }) },
    { 5, typeSet ({ 23 }) },
    { 2, typeSet ({ 18, 19, 20, 21, 29, 33, 34, 35, 36, 40 }) },
    { 6, typeSet ({ 24, 25, 26, 27 }) },
}};

// Guards both the suffix index and the shift by type. It excludes noChord, although that has an
// entry in suffixes.
bool isKnownType (ChordType type) { return type >= 0 && type < noChord; }
} // namespace

// The span views the static table without copying it, so it stays valid for the whole run.
std::span<const ChordTemplate> getChordTemplates()
{
    return templates;
}

juce::String chordSuffix (ChordType type)
{
    return isKnownType (type) ? suffixes[(size_t) type] : "?";
}

int chordDefiningTone (ChordType type)
{
    // The range test has to precede the shift, which is undefined for a negative count or one of
    // 64 and more.
    if (isKnownType (type))
        for (const auto& tone : definingTones)
            if ((tone.types & (TypeSet (1) << type)) != 0)
                return tone.interval;

    return -1;
}

// Which row comes first shows in chordToneLabel. The first row of type 15 has a third, so interval
// 5 is labelled "11"; with the row { 0, 1, 8, 10 } in front it would be "4".
IntervalSet chordIntervals (ChordType type)
{
    for (const auto& row : templates)
        if (row.type == type)
            return row.intervals;

    // Without a third or seventh in the set, chordToneLabel falls back to the simple labels "2",
    // "4" and "6".
    return intervalSet ({ 0 });
}
