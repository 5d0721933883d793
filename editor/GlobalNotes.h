#pragma once
#include "engine/theory/NoteSnapshot.h"

// The program-wide notes as the heartbeat sees them: a new snapshot, with its chord, only when the
// sounding or the held notes changed since the last one. Message thread only.
class GlobalNotes
{
public:
    /** True when either list differs from the last snapshot's, which is then built again. */
    bool update (juce::Array<int> sounding, juce::Array<int> held);

    /** The notes and chord of the last snapshot built. */
    const NoteSnapshot& getSnapshot() const noexcept { return snapshot; }

private:
    juce::Array<int> lastSounding, lastHeld;
    NoteSnapshot snapshot;
};
