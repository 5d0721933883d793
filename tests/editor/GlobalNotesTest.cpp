/*
 * Feeds a series of note lists to one GlobalNotes object and checks when update() reports a new
 * snapshot and what that snapshot then holds.
 */
#include "editor/GlobalNotes.h"

#include <gtest/gtest.h>

TEST (GlobalNotes, BuildsASnapshotOnlyWhenTheSoundingOrTheHeldNotesChange)
{
    struct Step { std::vector<int> sounding, held; bool built; const char* chord; };
    const Step steps[] = {
        { {}, {}, false, "" },                          // nothing yet, nothing new
        { { 60, 64, 67 }, { 60, 64, 67 }, true, "C" },
        { { 60, 64, 67 }, { 60, 64, 67 }, false, "C" },
        { { 60, 64, 67 }, { 64 }, true, "C" },          // released keys the pedal holds
        { { 67, 64, 60 }, { 64 }, true, "C" },          // another order is another list
        { {}, {}, true, "" },
    };

    // One object serves all the steps, so each row is judged against the row before it: the second
    // {60, 64, 67} builds nothing, and the chord "C" stays from the first.
    GlobalNotes notes;
    const auto asArray = [] (const std::vector<int>& v) { return juce::Array<int> (v.data(), (int) v.size()); };
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        const auto& step = steps[i];
        EXPECT_EQ (notes.update (asArray (step.sounding), asArray (step.held)), step.built) << "step " << i;
        EXPECT_EQ (notes.getSnapshot().chord.name, step.chord) << "step " << i;
        EXPECT_EQ (notes.getSnapshot().held.size(), (int) step.held.size()) << "step " << i;
    }
}
