#include "widgets/musicStaff/StaffGeometry.h"
#include "widgets/musicStaff/StaffNotes.h"

#include <gtest/gtest.h>

namespace
{
constexpr int none = -2, flat = -1, natural = 0, sharp = 1;

struct Expected
{
    int step, shownAccidental;
    bool shifted;
    int column;
};

juce::String describe (const std::vector<int>& notes, int keyIndex)
{
    juce::String text (getKeyInfo (keyIndex).name);
    text << ":";
    for (const auto note : notes)
        text << " " << note;
    return text;
}
} // namespace

TEST (StaffNotes, NotesAreSpelledInTheKeyWithSecondsShiftedAndAccidentalsInColumns)
{
    struct Row
    {
        std::vector<int> notes;
        int keyIndex;
        std::vector<Expected> expected;
    };
    const Row rows[] = {
        // C major spells 66 as G flat (its speller takes flats without a sharp signature): a second
        { { 65, 66 }, 0, { { 31, none, false, -1 }, { 32, flat, true, 0 } } },
        // in G major F sharp is the key's own, F natural is not: one step, natural and sharp
        { { 65, 66 }, 7, { { 31, natural, false, 1 }, { 31, sharp, true, 0 } } },
        // D major: F sharp plain, F with a natural
        { { 66 }, 2, { { 31, none, false, -1 } } },
        { { 65 }, 2, { { 31, natural, false, 0 } } },
        // a cluster: only the middle note moves
        { { 60, 62, 64 }, 0, { { 28, none, false, -1 }, { 29, none, true, -1 }, { 30, none, false, -1 } } },
        { { 60, 62, 64, 65 }, 0, { { 28, none, false, -1 }, { 29, none, true, -1 }, { 30, none, false, -1 }, { 31, none, true, -1 } } },
        // C major seventh in D major: a natural on C; with F too, two naturals a fourth apart take two columns
        { { 60, 64, 67, 71 }, 2, { { 28, natural, false, 0 }, { 30, none, false, -1 }, { 32, none, false, -1 }, { 34, none, false, -1 } } },
        { { 60, 65, 71 }, 2, { { 28, natural, false, 1 }, { 31, natural, false, 0 }, { 34, none, false, -1 } } },
        // a sixth apart or more: one column
        { { 61, 70 }, 0, { { 29, flat, false, 1 }, { 34, flat, false, 0 } } },
        { { 61, 73 }, 0, { { 29, flat, false, 0 }, { 36, flat, false, 0 } } },
        // three close accidentals take three columns, the next one far below goes back to the first
        { { 49, 61, 63, 66 }, 0, { { 22, flat, false, 0 }, { 29, flat, false, 2 }, { 30, flat, true, 1 }, { 32, flat, false, 0 } } },
        { {}, 0, {} },
    };
    for (const auto& row : rows)
    {
        const auto laidOut = layOutStaffNotes (row.notes, getKeyInfo (row.keyIndex));
        ASSERT_EQ (laidOut.size(), row.expected.size()) << describe (row.notes, row.keyIndex);
        for (size_t i = 0; i < laidOut.size(); ++i)
        {
            EXPECT_EQ (laidOut[i].step, row.expected[i].step) << describe (row.notes, row.keyIndex) << ", note " << i;
            EXPECT_EQ (laidOut[i].shownAccidental, row.expected[i].shownAccidental) << describe (row.notes, row.keyIndex) << ", note " << i;
            EXPECT_EQ (laidOut[i].shifted, row.expected[i].shifted) << describe (row.notes, row.keyIndex) << ", note " << i;
            EXPECT_EQ (laidOut[i].column, row.expected[i].column) << describe (row.notes, row.keyIndex) << ", note " << i;
        }
    }
}

TEST (StaffNotes, LedgerLinesBelongToTheNearestStaff)
{
    struct Row { int clef, step; std::vector<int> lines; };
    const Row rows[] = {
        { grandStaff, 28, { 28 } },         // middle C: one line, from the treble staff
        { grandStaff, 27, {} },             // B3 is the bass staff's, in the space above it
        { grandStaff, 29, {} },             // D4 sits under the treble staff's lowest line
        { grandStaff, 40, { 40 } },         // A5
        { grandStaff, 43, { 40, 42 } },     // D6
        { grandStaff, 16, { 16 } },         // E2 under the bass staff
        { grandStaff, 33, {} },
        { 1, 24, { 28, 26, 24 } },          // F3 on the treble staff alone
        { 2, 28, { 28 } },                  // middle C above the bass staff
        { 3, 28, {} },                      // and on the alto staff's middle line
        { 3, 35, { 34 } },
    };
    for (const auto& row : rows)
        EXPECT_EQ (ledgerLineSteps (row.step, staffLayouts[(size_t) row.clef]), row.lines) << "clef " << row.clef << ", step " << row.step;

    // a tie goes to the upper staff
    EXPECT_EQ (nearestStaff (28, staffLayouts[grandStaff]), 0);
    EXPECT_EQ (nearestStaff (27, staffLayouts[grandStaff]), 1);
}

TEST (StaffGeometry, TheStaffFitsItsStepRangeBelowTheCaption)
{
    struct Row { int width, height, clef, signs; int header; float area, h, origin, notesX; };
    const Row rows[] = {
        { 550, 100, grandStaff, 0, 18, 66.0f, 2.0f, 26.0f, 521.2f },       // the smallest step height
        { 550, 323, grandStaff, 0, 25, 282.0f, 282.0f / 42.0f, 33.0f, 0.0f },   // the default size
        { 550, 1000, 1, 0, 64, 920.0f, 13.0f, 72.0f + (920.0f - 13.0f * 28.0f) / 2.0f, 0.0f },   // the largest
        { 550, 10, grandStaff, 0, 0, 0.0f, 2.0f, 8.0f, 0.0f },             // nothing left for the caption
        { 200, 323, grandStaff, 7, 25, 282.0f, 282.0f / 42.0f, 33.0f, 0.0f },
    };
    for (const auto& row : rows)
    {
        const StaffGeometry staff (row.width, row.height, staffLayouts[(size_t) row.clef], row.signs);
        const auto trace = std::to_string (row.width) + " x " + std::to_string (row.height);
        EXPECT_EQ (staff.header, row.header) << trace;
        EXPECT_FLOAT_EQ (staff.staffArea, row.area) << trace;
        EXPECT_FLOAT_EQ (staff.h, row.h) << trace;
        EXPECT_FLOAT_EQ (staff.origin, row.origin) << trace;
        EXPECT_FLOAT_EQ (staff.left, 2.0f * staff.h + 8.0f) << trace;
        EXPECT_FLOAT_EQ (staff.right, (float) row.width - 8.0f) << trace;
        EXPECT_FLOAT_EQ (staff.clefX, staff.left + 1.5f * staff.h) << trace;
        EXPECT_FLOAT_EQ (staff.signatureX, staff.clefX + 6.0f * staff.h) << trace;
        EXPECT_FLOAT_EQ (staff.thickness, juce::jmax (0.18f * staff.h, 1.0f)) << trace;
        if (row.notesX > 0.0f)
        {
            EXPECT_FLOAT_EQ (staff.notesX, row.notesX) << trace;
        }
    }

    // seven signs push the notes right of the signature when the staff is short
    const StaffGeometry narrow (200, 323, staffLayouts[grandStaff], 7);
    EXPECT_FLOAT_EQ (narrow.notesX, narrow.signatureX + 7.0f * 1.7f * narrow.h + 3.0f * narrow.h);
    EXPECT_GT (narrow.notesX, narrow.right - 10.4f * narrow.h);
    const StaffGeometry wide (200, 323, staffLayouts[grandStaff], 0);
    EXPECT_FLOAT_EQ (wide.notesX, wide.right - 10.4f * wide.h);

    // a step lies h lower for every step down from the top of the range
    const StaffGeometry staff (550, 100, staffLayouts[grandStaff], 0);
    EXPECT_FLOAT_EQ (staff.y (49), 26.0f);
    EXPECT_FLOAT_EQ (staff.y (28), 26.0f + 21.0f * 2.0f);
    EXPECT_FLOAT_EQ (staff.y (7), 26.0f + 84.0f);
}

TEST (StaffGeometry, AWidgetTooNarrowForItsLinesKeepsTheirRightEndAt8)
{
    for (const int width : { 0, 10, 16 })
        EXPECT_FLOAT_EQ (StaffGeometry (width, 200, staffLayouts[grandStaff], 2).right, 8.0f) << width;
    EXPECT_FLOAT_EQ (StaffGeometry (17, 200, staffLayouts[grandStaff], 2).right, 9.0f);
}
