/*
 * Names a chord by folding the notes into a 12-bit set of pitch classes, rotating that set to each
 * played root and scoring it against the templates. detectChord tries bestFullMatch first and
 * turns to bestPartialMatch only when no template holds all the played tones, so the scores of the
 * two passes are never compared. The winner's root, type and tag go to formatChordName for the
 * stored name. chordDisplayName later rebuilds that name from the same parts for another scheme or
 * key.
 */
#include "engine/theory/ChordDetection.h"
#include "engine/theory/KeyTable.h"
#include "engine/theory/NoteNaming.h"

namespace
{
constexpr IntervalSet allIntervals = 0xfff;
constexpr IntervalSet thirds = intervalSet ({ 3, 4 });
constexpr IntervalSet fifth = intervalSet ({ 7 });
// In a full match this is less than the 40 points of a missing fifth, so it mostly settles near
// ties. In a partial match one more matched tone is worth 13, so the bonus outweighs two of them
// but not three.
constexpr int bassRootBonus = 30;

struct Match
{
    // A rejected candidate is a default Match, and its -1 can't beat the starting -1. A root still
    // at -1 after the walk means that nothing matched.
    int score = -1;
    int root = -1;
    ChordType type = noChord;
    bool noThird = false;
    IntervalSet addedTones = 0;
};

/** The played pitch classes seen from a root: bit i is set when root + i is played. */
IntervalSet relativeTo (IntervalSet pitchClasses, int root)
{
    // Rotates the twelve bits down by root; the mask drops what the left shift pushes past bit 11.
    // C E G is bits 0, 4, 7, and seen from root 4 it becomes 0, 3, 8.
    return (IntervalSet) (((pitchClasses >> root) | (pitchClasses << (12 - root))) & allIntervals);
}

// By nibble, since std::popcount is a library call on the baseline x86-64 target.
constexpr std::array<int, 16> tonesInNibble { 0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4 };

int count (IntervalSet set)
{
    return tonesInNibble[set & 15u] + tonesInNibble[(set >> 4) & 15u] + tonesInNibble[(set >> 8) & 15u];
}

int bassBonus (int root, int bassPitchClass) { return root == bassPitchClass ? bassRootBonus : 0; }

/** Whether the played intervals fit a template and carry the tones that it cannot do without. */
bool fitsTemplate (IntervalSet played, const ChordTemplate& row)
{
    const auto required = [&] (int interval)
    {
        // True when the template has the tone but it was not played. The sign test comes first
        // because chordDefiningTone may give -1, which is no valid shift count.
        return interval >= 0 && containsInterval (row.intervals, interval) && ! containsInterval (played, interval);
    };

    return (played & ~row.intervals) == 0
        && ! required (chordDefiningTone (row.type))
        && ! required (10)
        && ! required (11);
}

/** Scores every template on every played root, in order; the first of equal scores wins. */
template <typename ScoreFunction>
Match bestMatch (IntervalSet pitchClasses, ScoreFunction&& scoreOf)
{
    Match best;

    for (int root = 0; root < 12; ++root)
    {
        const auto relative = relativeTo (pitchClasses, root);
        // Only a played note can be the root, so chords with an omitted root are not considered.
        if (! containsInterval (relative, 0))
            continue;

        for (const auto& row : getChordTemplates())
            if (const auto match = scoreOf (root, relative, row); match.score > best.score)
                best = match;
    }

    return best;
}

// Every played tone in the template; the fifth, and the third when none is played, may be left out.
Match bestFullMatch (IntervalSet pitchClasses, int bassPitchClass)
{
    // The same for each candidate of one call, so it raises the scores without changing their
    // order.
    const int played = count (pitchClasses);

    return bestMatch (pitchClasses, [&] (int root, IntervalSet relative, const ChordTemplate& row) -> Match
    {
        if (! fitsTemplate (relative, row))
            return {};

        const bool noThird = (row.intervals & thirds) != 0 && (relative & thirds) == 0;
        const auto missing = (IntervalSet) (row.intervals & ~relative);
        const bool missingFifth = (missing & fifth) != 0;
        // The fifth, and the thirds when none is played, have penalties of their own below, so
        // they are taken out here to avoid charging them twice.
        const int missingTones = count ((IntervalSet) (missing & ~fifth & (noThird ? ~thirds : allIntervals)));

        // A missing tone costs 100, a missing fifth 40 and a missing third 150. C G B over C fits
        // type 7 without its third: 10 * (100 + 3) - 150 + 30 = 910, named "Cmaj7(no3)".
        const int score = 10 * (100 - 10 * missingTones - 4 * (missingFifth ? 1 : 0) + played)
                        - (noThird ? 150 : 0) + bassBonus (root, bassPitchClass);
        return { score, root, row.type, noThird, 0 };
    });
}

// Templates that share at least two tones with the notes; the tones left over become added tones.
Match bestPartialMatch (IntervalSet pitchClasses, int bassPitchClass)
{
    const int played = count (pitchClasses);

    return bestMatch (pitchClasses, [&] (int root, IntervalSet relative, const ChordTemplate& row) -> Match
    {
        const int matched = count (relative & row.intervals);
        if (matched < 2)
            return {};

        // Template tones that were not played cost nothing here. C, C# and D over C share two
        // tones with the first row, type 30, and score 20 + 30 - 3 = 47; the C# is left over,
        // giving "C13(b9)".
        const int score = 10 * matched + bassBonus (root, bassPitchClass) - 3 * (played - matched);
        return { score, root, row.type, false, (IntervalSet) (relative & ~row.intervals) };
    });
}

juce::String tagOf (const Match& match)
{
    // Full matches have no added tones and partial ones never set noThird, so the two kinds of tag
    // can't meet.
    if (match.noThird)
        return "(no3)";

    juce::String tag;
    for (int interval = 1; interval < 12; ++interval)
        if (containsInterval (match.addedTones, interval))
            tag << "(" << addedToneNames[(size_t) interval] << ")";

    return tag;
}
} // namespace

ChordResult detectChord (const juce::Array<int>& notes)
{
    ChordResult result;
    if (notes.size() < 2)
        return result;

    IntervalSet pitchClasses = 0;
    result.bass = notes.getFirst();
    for (auto note : notes)
    {
        result.bass = juce::jmin (result.bass, note);
        pitchClasses = (IntervalSet) (pitchClasses | (1u << pitchClassOf (note)));
    }

    // Octaves of one note fold into a single bit. Such input keeps its bass but gets no root, type
    // or name.
    if (count (pitchClasses) < 2)
        return result;

    const int bassPitchClass = pitchClassOf (result.bass);
    auto match = bestFullMatch (pitchClasses, bassPitchClass);
    if (match.root < 0)
        match = bestPartialMatch (pitchClasses, bassPitchClass);

    if (match.root >= 0)
    {
        result.root = match.root;
        result.type = match.type;
        result.tag = tagOf (match);
        result.name = formatChordName (result.root, result.type, result.tag, bassPitchClass, 0, 0);
    }

    return result;
}

juce::String formatChordName (int root, ChordType type, const juce::String& tag, int bassPitchClass,
                              int scheme, int keyIndex)
{
    auto name = pitchClassNameInKey (root, scheme, keyIndex) + chordSuffix (type) + tag;

    // The bass must already be a pitch class: MIDI 60 would differ from root 0 and be written as
    // "?".
    if (bassPitchClass >= 0 && bassPitchClass != root)
        name << "/" << pitchClassNameInKey (bassPitchClass, scheme, keyIndex);

    return name;
}

juce::String chordDisplayName (const ChordResult& chord, int scheme, int keyIndex)
{
    // The stored name was made with scheme 0 and key 0, so only other settings need a rebuild.
    // Root 1 with type 1 is stored as "Dbm" and becomes "C#m" in D major.
    if (chord.root >= 0 && chord.type != noChord && (scheme != 0 || keyIndex != 0))
        return formatChordName (chord.root, chord.type, chord.tag, chord.bass < 0 ? -1 : chord.bass % 12,
                                scheme, keyIndex);

    return chord.name;
}
