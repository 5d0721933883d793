#pragma once
#include "widgets/musicStaff/ClefLayouts.h"

// Where the staff's parts go in a widget of a given size: the caption strip, the step height that
// fits the clef choice's step range, and the columns of clef, key signature and notes. One step is
// half a staff space. Pure; message thread.
struct StaffGeometry
{
    /** For a widget of width x height drawing the layout with a key signature of that many signs. */
    StaffGeometry (int width, int height, const StaffLayout& layout, int signatureSigns);

    /** The y of a step: the layout's top step at origin, h further down per step. */
    float y (int step) const noexcept { return (float) (topStep - step) * h + origin; }

    float caption;            // caption height, 18..64
    int header;               // the caption strip above the staff
    float staffArea;          // height left for the staff
    float h;                  // px per step, 2..13
    float origin;             // y of the top step
    float left, right;        // the staff lines' ends
    float clefX, signatureX, notesX;
    float thickness;          // of lines, at least 1 px
    int topStep;

    static constexpr float signatureAdvance = 1.7f;   // steps between key-signature signs
    static constexpr float accidentalAdvance = 2.8f;  // steps between accidental columns
};
