/*
 * Drives a ClipDragButton with made-up mouse events and checks which of its callbacks run. The
 * fixture puts recording functions in place of the grabber, the report and the file drag, so a
 * press that stays put must end in a report and one that moves far enough in a drag. Its file list
 * mixes a missing file, a folder and a real file, which tells the list as grabbed from the list as
 * dragged. The last test paints the button and compares pixels at rest and under the mouse.
 */
#include "options/OptionsStyle.h"
#include "options/pages/audioRecording/ClipDragButton.h"
#include "tests/canvas/kit/controls/ControlTestSupport.h"
#include "tests/options/OptionsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class ClipDragButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.createDirectory();
        clip = folder.getChildFile ("clip.wav");
        clip.replaceWithText ("clip");
        // Only the last entry is an existing file: gone.wav is not created and folder is a
        // directory. A report must carry all three, a drag just clip.wav.
        files = { folder.getChildFile ("gone.wav"), folder, clip };

        button.setSize (170, 30);
        // Reads the member at each call, so a test can change files between presses without
        // setting the callback again.
        button.onGrab = [this]
        {
            ++grabs;
            return files;
        };
        button.onSaved = [this] (const juce::Array<juce::File>& saved) { reports.push_back (saved); };
        button.performFileDrag = [this] (const juce::StringArray& paths) { dragged.push_back (paths); };
    }

    void TearDown() override { folder.deleteRecursively(); }

    /** Press at (20, 15), move by (dx, dy) in steps and back by (backX, 0), release there. */
    void pressMoveRelease (int dx, int dy, int backX = 0)
    {
        const juce::Point<int> from { 20, 15 };
        const auto far = from.translated (dx, dy), end = far.translated (-backX, 0);
        button.mouseDown (controltest::mouseEvent (button, from, from));
        // Integer halves: 7 px goes by way of 3. The row 40, 0, 40 visits 20, 40 and 0, so its
        // release lands on the press point after the threshold was passed.
        button.mouseDrag (controltest::mouseEvent (button, from.translated (dx / 2, dy / 2), from));
        button.mouseDrag (controltest::mouseEvent (button, far, from));
        button.mouseDrag (controltest::mouseEvent (button, end, from));
        button.mouseUp (controltest::mouseEvent (button, end, from));
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("clip-drag-test");
    juce::File clip;
    juce::Array<juce::File> files;
    ClipDragButton button;
    int grabs = 0;
    std::vector<juce::Array<juce::File>> reports;
    std::vector<juce::StringArray> dragged;
};
} // namespace

TEST_F (ClipDragButtonTest, AClickGrabsAndReports)
{
    EXPECT_EQ (button.getText(), "Grab last 15s");
    controltest::click (button, { 20, 15 });
    EXPECT_EQ (grabs, 1);
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (reports[0], files) << "what was written, as it was written";
    EXPECT_TRUE (dragged.empty());
}

TEST_F (ClipDragButtonTest, PressesThatMove)
{
    struct Row { const char* name; int dx, dy, backX; int grabs; bool drags; };
    // The limit is on the straight-line distance: 6 and 6 give 8.49 px and drag although neither
    // axis reaches 8, while 5 and 5 give 7.07 px and do not.
    const Row rows[] {
        { "8 px right", 8, 0, 0, 1, true },
        { "6 and 6 (8.49 px)", 6, 6, 0, 1, true },
        { "40 px and back to the press", 40, 0, 40, 1, true },
        { "7 px wiggle", 7, 0, 0, 0, false },
        { "5 and 5 (7.07 px)", 5, 5, 0, 0, false },
        { "3 px and back to the press", 3, 0, 3, 0, false },
    };
    for (const auto& row : rows)
    {
        grabs = 0;
        reports.clear();
        dragged.clear();
        pressMoveRelease (row.dx, row.dy, row.backX);
        EXPECT_EQ (grabs, row.grabs) << row.name;
        EXPECT_TRUE (reports.empty()) << row.name << ": a moved press never reports";
        ASSERT_EQ (dragged.size(), row.drags ? 1u : 0u) << row.name;
        if (row.drags)
        {
            EXPECT_EQ (dragged[0], juce::StringArray (clip.getFullPathName())) << row.name << ": only the files that exist";
        }
    }

    // The next press starts afresh.
    controltest::click (button, { 20, 15 });
    // The last row cleared the reports, so this one comes from the click.
    EXPECT_EQ (reports.size(), 1u);
}

TEST_F (ClipDragButtonTest, NothingToDragOrNoGrabber)
{
    files = { folder.getChildFile ("gone.wav") };
    pressMoveRelease (20, 0);
    // The grab comes before the check for existing files, so it counts even though no drag
    // follows.
    EXPECT_EQ (grabs, 1);
    EXPECT_TRUE (dragged.empty()) << "nothing that exists, no drag";
    EXPECT_TRUE (reports.empty());

    button.onGrab = {};
    pressMoveRelease (20, 0);
    controltest::click (button, { 20, 15 });
    EXPECT_TRUE (dragged.empty());
    EXPECT_TRUE (reports.empty());

    // Without a receiver of the report a click still writes the clip.
    button.onGrab = [this] { ++grabs; return files; };
    button.onSaved = {};
    controltest::click (button, { 20, 15 });
    EXPECT_EQ (grabs, 2);
}

TEST_F (ClipDragButtonTest, HoverLightsTheFillAndTheOutline)
{
    optionstest::resetLook();
    const auto background = juce::Colours::black;
    const auto probe = [&]
    {
        // Halfway down the 30 px button: x = 6 lies in the fill, x = 1 on the left outline.
        const auto image = canvastest::paintComponent (button, background);
        return std::pair { image.getPixelAt (6, 15), image.getPixelAt (1, 15) };
    };

    const auto [restingFill, restingEdge] = probe();
    EXPECT_TRUE (canvastest::coloursNear (restingFill, background.overlaidWith (optionsStyle::noteBox().withAlpha (0.85f)), 2));

    button.mouseEnter (controltest::mouseEvent (button, { 5, 5 }, { 5, 5 }));
    const auto [hoveredFill, hoveredEdge] = probe();
    EXPECT_TRUE (canvastest::coloursNear (hoveredFill, optionsStyle::noteBox(), 2));
    EXPECT_GT (hoveredEdge.getRed(), restingEdge.getRed()) << "the accent outline brightens";

    button.mouseExit (controltest::mouseEvent (button, { 5, 5 }, { 5, 5 }));
    EXPECT_EQ (probe().first, restingFill);

    button.setText ("Grab last 60s");
    EXPECT_EQ (button.getText(), "Grab last 60s");
}
