#pragma once
#include <juce_core/juce_core.h>

#include <array>
#include <initializer_list>
#include <span>

// The chord vocabulary: type numbers and suffixes, and the fixed table of templates that the
// matcher walks. Constant data; the message thread reads it.

/** A chord type 0..40, or noChord; indexes the suffix list. */
using ChordType = int;
constexpr ChordType noChord = 41;

/** A set of semitone intervals 0..11 above a root, ascending: bit i holds interval i. */
using IntervalSet = juce::uint16;

constexpr IntervalSet intervalSet (std::initializer_list<int> intervals)
{
    IntervalSet set = 0;
    for (auto interval : intervals)
        set = (IntervalSet) (set | (1u << interval));
    return set;
}

constexpr bool containsInterval (IntervalSet set, int interval)
{
    return (set & (1u << interval)) != 0;
}

/** One row of the template table; the first of equal matches wins, so row order matters. */
struct ChordTemplate
{
    IntervalSet intervals;
    ChordType type;
};

/** The 54 templates in matching order. */
std::span<const ChordTemplate> getChordTemplates();

/** The suffix written after the root ("m7b5"); "?" for noChord and any unknown type. */
juce::String chordSuffix (ChordType type);

/** The interval a type needs played when its template has it, or -1 when there is none. */
int chordDefiningTone (ChordType type);

/** The intervals of the first template of a type; just the root for a type without one. */
IntervalSet chordIntervals (ChordType type);

/** Names of tones added to a partial match, by interval; index 0 is unused. */
constexpr std::array<const char*, 12> addedToneNames {
    "", "b9", "9", "b3/#9", "#3/b11", "11", "#11/b5", "5", "#5/b13", "13", "b7", "7"
};
