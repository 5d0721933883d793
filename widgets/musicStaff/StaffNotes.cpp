#include "widgets/musicStaff/StaffNotes.h"

namespace
{
constexpr int noAccidental = -2;
constexpr int columnClearance = 6;   // steps between accidentals that may share a column

/** The note shows its own accidental when a neighbour stands on its step. */
void showAccidentalsOnSharedSteps (std::vector<StaffNote>& notes)
{
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto sharesStep = (i > 0 && notes[i - 1].step == notes[i].step)
                             || (i + 1 < notes.size() && notes[i + 1].step == notes[i].step);
        if (sharesStep && notes[i].shownAccidental == noAccidental)
            notes[i].shownAccidental = notes[i].accidental;
    }
}

/** The upper note of a second goes right of the lower one unless that one moved already. */
void shiftSeconds (std::vector<StaffNote>& notes)
{
    for (size_t i = 1; i < notes.size(); ++i)
        notes[i].shifted = notes[i].step - notes[i - 1].step <= 1 && ! notes[i - 1].shifted;
}

/** From the top down, each accidental takes the first column whose lowest sign stands a sixth or
    more above it, else a new one further left. */
void stackAccidentals (std::vector<StaffNote>& notes)
{
    std::vector<int> lowestInColumn;
    for (auto note = notes.rbegin(); note != notes.rend(); ++note)
    {
        if (note->shownAccidental == noAccidental)
            continue;
        const auto column = std::find_if (lowestInColumn.begin(), lowestInColumn.end(),
                                          [step = note->step] (int lowest) { return lowest - step >= columnClearance; });
        note->column = (int) std::distance (lowestInColumn.begin(), column);
        if (column == lowestInColumn.end())
            lowestInColumn.push_back (note->step);
        else
            *column = note->step;
    }
}

int distanceToStaff (int step, const ClefLayout& staff)
{
    return step < staff.bottomLine ? staff.bottomLine - step : step > staff.topLine ? step - staff.topLine : 0;
}
} // namespace

std::vector<StaffNote> layOutStaffNotes (const std::vector<int>& notes, const KeyInfo& key)
{
    std::vector<StaffNote> laidOut;
    laidOut.reserve (notes.size());
    for (const auto note : notes)
    {
        const auto spelling = spellNoteInKey (note, key);
        laidOut.push_back ({ spelling.octave * 7 + spelling.letter, spelling.shownAccidental, spelling.accidental, false, -1 });
    }
    std::stable_sort (laidOut.begin(), laidOut.end(), [] (const StaffNote& a, const StaffNote& b) { return a.step < b.step; });

    showAccidentalsOnSharedSteps (laidOut);
    shiftSeconds (laidOut);
    stackAccidentals (laidOut);
    return laidOut;
}

int nearestStaff (int step, const StaffLayout& layout)
{
    int nearest = 0;
    for (int i = 1; i < layout.staffCount(); ++i)
        if (distanceToStaff (step, *layout.staves[(size_t) i]) < distanceToStaff (step, *layout.staves[(size_t) nearest]))
            nearest = i;
    return nearest;
}

std::vector<int> ledgerLineSteps (int step, const StaffLayout& layout)
{
    const auto& staff = *layout.staves[(size_t) nearestStaff (step, layout)];
    std::vector<int> lines;
    for (int line = staff.bottomLine - 2; line >= step; line -= 2)
        lines.push_back (line);
    for (int line = staff.topLine + 2; line <= step; line += 2)
        lines.push_back (line);
    return lines;
}
