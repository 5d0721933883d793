#pragma once
#include "engine/theory/ChordTemplates.h"

// The chord named from a set of notes, as detectChord returns it. A plain value, made and read
// on the message thread.
struct ChordResult
{
    int root = -1;              // pitch class 0..11, -1 when there is no chord
    ChordType type = noChord;
    int bass = -1;              // lowest MIDI note; -1 for fewer than two notes
    juce::String name;          // English letter names spelled in C major, e.g. "Cmaj7(no3)/E"
    juce::String tag;           // "(no3)", added tones such as "(b9)(11)", or empty

    bool operator== (const ChordResult&) const = default;
};
