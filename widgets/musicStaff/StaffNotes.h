#pragma once
#include "engine/theory/KeyTable.h"
#include "widgets/musicStaff/ClefLayouts.h"

#include <vector>

// How the sounding notes sit on the staff: spelled in the key, in step order, with the upper head
// of a second moved aside and the accidentals stacked in columns where they would collide. Pure;
// message thread.

/** One note as the staff writes it. */
struct StaffNote
{
    int step;              // octave x 7 + letter of the spelling
    int shownAccidental;   // -2 none, -1 flat, 0 natural, +1 sharp
    int accidental;        // of the spelling: -1, 0, +1
    bool shifted;          // the head stands one head width to the right
    int column;            // the accidental's column, 0 next to the notes; -1 without one
};

/** The notes (ascending MIDI numbers) spelled in the key and sorted by step. Two spellings on one
    step both show their accidental, so that F and F sharp together read as natural and sharp. */
std::vector<StaffNote> layOutStaffNotes (const std::vector<int>& notes, const KeyInfo& key);

/** The staff (0 the upper) whose lines lie nearest the step; the upper one on a tie. */
int nearestStaff (int step, const StaffLayout& layout);

/** The steps of the ledger lines a note needs, from its nearest staff outwards. */
std::vector<int> ledgerLineSteps (int step, const StaffLayout& layout);
