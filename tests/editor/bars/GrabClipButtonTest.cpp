/*
 * Sends made-up mouse events to a GrabClipButton and checks which gestures click, which drag files
 * out and which do neither. The fixture supplies both ends of a drag: getFiles hands over the list
 * a test has filled in, and performFileDrag only records the paths, so no system drag starts.
 * Counters and recorded drags add up within a test, so later expectations are running totals.
 */
#include "editor/bars/GrabClipButton.h"
#include "tests/canvas/kit/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class GrabClipButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.createDirectory();
        existing = folder.getChildFile ("clip.wav");
        existing.replaceWithText ("clip");

        // Visible, so that a press puts the button down and its release clicks.
        button.setSize (120, 28);
        button.setVisible (true);
        button.onClick = [this] { ++clicks; };
        button.getFiles = [this]
        {
            ++grabs;
            return files;
        };
        button.performFileDrag = [this] (const juce::StringArray& paths) { dragged.push_back (paths); };
    }

    void TearDown() override { folder.deleteRecursively(); }

    /** Press at (20, 14), move by dx, release there. */
    void pressMoveRelease (int dx)
    {
        const juce::Point<int> from { 20, 14 };
        const auto to = from.translated (dx, 0);
        button.mouseDown (controltest::mouseEvent (button, from, from));
        // Moves halfway first, in whole pixels: for dx = 9 the button sees offsets 4 and 9, so the
        // drag begins only on the second move. Each event also carries the press position, from
        // which the distance is measured.
        button.mouseDrag (controltest::mouseEvent (button, from.translated (dx / 2, 0), from));
        button.mouseDrag (controltest::mouseEvent (button, to, from));
        button.mouseUp (controltest::mouseEvent (button, to, from));
    }

    // Under the test's own home: test cases run at the same time in other processes.
    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("grab-clip-test");
    juce::File existing;
    juce::Array<juce::File> files;
    GrabClipButton button { "Grab" };
    int clicks = 0, grabs = 0;
    std::vector<juce::StringArray> dragged;
};
} // namespace

TEST_F (GrabClipButtonTest, AWiggleIsAClickAndADragIsNot)
{
    files = { existing };
    // Seven pixels still count as a click and nine as a drag, so the limit lies between them.
    pressMoveRelease (7);
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (grabs, 0);

    pressMoveRelease (9);
    EXPECT_EQ (clicks, 1) << "a drag never also clicks";
    EXPECT_EQ (grabs, 1) << "one press grabs one clip";
    ASSERT_EQ (dragged.size(), 1u);
    EXPECT_EQ (dragged[0], juce::StringArray (existing.getFullPathName()));

    pressMoveRelease (2);
    EXPECT_EQ (clicks, 2) << "the next press starts afresh";
}

TEST_F (GrabClipButtonTest, OnlyExistingFilesAreDragged)
{
    // A missing path, a folder and an empty File are dropped from the list, which leaves the one
    // real file. The folder exists on disk, so mere existence is not enough.
    files = { folder.getChildFile ("missing.wav"), folder, juce::File(), existing };
    pressMoveRelease (12);
    ASSERT_EQ (dragged.size(), 1u);
    EXPECT_EQ (dragged[0], juce::StringArray (existing.getFullPathName()));

    files = { folder.getChildFile ("missing.wav") };
    pressMoveRelease (12);
    // The files were asked for a second time, but as none was left no drag was started. The press
    // still counts as a drag and does not fall back to a click.
    EXPECT_EQ (grabs, 2);
    EXPECT_EQ (dragged.size(), 1u) << "nothing to drag, no drag";
    EXPECT_EQ (clicks, 0) << "and still no click";

    button.getFiles = {};
    pressMoveRelease (12);
    EXPECT_EQ (clicks, 1) << "without getFiles a drag stays a press";
}
