/*
 * Rebuilds the note snapshot only when the sounding or held notes differ from the last call.
 */
#include "editor/GlobalNotes.h"

bool GlobalNotes::update (juce::Array<int> sounding, juce::Array<int> held)
{
    if (sounding == lastSounding && held == lastHeld)
        return false;

    // Copied before the moves below empty the arguments.
    lastSounding = sounding;
    lastHeld = held;
    snapshot = NoteSnapshot::fromNotes (std::move (sounding), std::move (held));
    return true;
}
