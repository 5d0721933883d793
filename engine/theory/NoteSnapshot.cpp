/*
 * Derives one value from two note lists: the pitch classes and the chord come from the sounding
 * notes alone, while the held notes are just sorted and stored.
 */
#include "engine/theory/NoteSnapshot.h"
#include "engine/theory/ChordDetection.h"
#include "engine/theory/KeyTable.h"

NoteSnapshot NoteSnapshot::fromNotes (juce::Array<int> sounding, juce::Array<int> held)
{
    NoteSnapshot snapshot;
    // Sorting comes before the loop below, because the pitch classes take over this list's order.
    sounding.sort();
    held.sort();
    snapshot.sounding = std::move (sounding);
    snapshot.held = std::move (held);

    for (auto note : snapshot.sounding)
        snapshot.pitchClasses.addIfNotAlreadyThere (pitchClassOf (note));

    snapshot.chord = detectChord (snapshot.sounding);
    snapshot.chordRoot = snapshot.chord.root >= 0 && snapshot.chord.type != noChord ? snapshot.chord.root : -1;
    return snapshot;
}
