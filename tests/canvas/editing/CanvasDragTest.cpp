/*
 * Plays frame drags through the editing fixture as a press, one or more drag steps and a release.
 * Bounds, guides and spacing marks are checked while the drag is live, cells after it. Frames are
 * placed in cells, while presses, offsets and live bounds are in pixels, at 100 px to a cell. The
 * table tests clear the canvas before each case, since leftover frames would offer more edges to
 * snap to. Guides and marks have to be read before the release, which drops them.
 */
#include "tests/canvas/editing/CanvasEditingSupport.h"

// Frame drags on a canvas of 100 px cells (1200 x 800): live guides, equal gaps and equal sizes
// with grid snap off, the snap grid on release, the cells a release gives, group moves.

namespace
{
using namespace editingtest;
using CanvasDragTest = EditingFixture;

// Puts the guides into words for a failed comparison. A vertical guide is named by its x and its
// span runs along y, a horizontal one the other way round; no guides give an empty text.
juce::String describe (const std::vector<GuideLine>& guides)
{
    juce::String text;
    for (const auto& g : guides)
        text << (g.vertical ? "x=" : "y=") << g.pos << " from " << g.start << " to " << g.end << "; ";
    return text;
}
} // namespace

TEST_F (CanvasDragTest, WithSnapOffAFrameSnapsLiveToGuidesEqualGapsAndEqualSizes)
{
    // The press point decides between a move and a resize. For a frame spanning 400 to 550, x =
    // 475 is the middle and moves it; for one spanning 550 to 850, x = 553 and x = 847 lie 3 px
    // inside the left and right edges and drag just that edge. Changing a frame's start therefore
    // means changing its press point too.
    struct Case
    {
        const char* what;
        std::vector<juce::Rectangle<float>> others;  // cells, laid out before the dragged frame
        juce::Rectangle<float> dragged;              // cells
        juce::Point<int> pressAt;                    // canvas pixels
        juce::Point<int> offset;
        Mods mods;
        juce::Rectangle<int> expected;               // the frame after the drag step
        std::vector<GuideLine> guides;
        std::vector<juce::Rectangle<float>> marks;
    };
    // In the tie the left edge comes to 396, 4 px from both the canvas line at 400 and the other
    // frame's edge at 392. In the first gap case the frame comes to 469, with 169 px on its left
    // and 181 on its right; 6 px more make both 175, and the marks centre on the gaps at 387.5 and
    // 712.5. The guide there ends at 619, the right edge before that shift (469 + 150). With the
    // neighbour at 801 the gaps are 169 and 182, and the frame stays at 469.
    const Case cases[] {
        { "the left edge meets another frame's right edge", { { 1, 1, 2, 2 } }, { 4, 4.5f, 1.5f, 2 }, { 475, 550 }, { -97, 0 }, leftButton,
          { 300, 450, 150, 200 }, { { true, 300, 100, 650 } }, {} },
        { "a canvas line listed first wins a tie with a frame's line", { { 1, 1, 2.92f, 2 } }, { 4, 4.5f, 1.5f, 2 }, { 475, 550 }, { -4, 0 }, leftButton,
          { 400, 450, 150, 200 }, { { true, 400, 0, 800 } }, {} },
        { "gaps 12 px apart centre the frame and mark both", { { 1, 4.5f, 2, 2 }, { 8, 4.5f, 2, 2 } }, { 4, 4.5f, 1.5f, 2 }, { 475, 550 }, { 69, 0 }, leftButton,
          { 475, 450, 150, 200 }, { { false, 450, 100, 619 } }, { { 384.5f, 548, 6, 4 }, { 709.5f, 548, 6, 4 } } },
        { "gaps 13 px apart are left alone", { { 1, 4.5f, 2, 2 }, { 8.01f, 4.5f, 2, 2 } }, { 4, 4.5f, 1.5f, 2 }, { 475, 550 }, { 69, 0 }, leftButton,
          { 469, 450, 150, 200 }, { { false, 450, 100, 619 } }, {} },
        { "a left edge dragged to 204 px matches a 200 px frame, keeping the right edge", { { 1, 1, 2, 2 } }, { 5.5f, 4.5f, 3, 2 }, { 553, 550 }, { 96, 0 }, leftButton,
          { 650, 450, 200, 200 }, {}, {} },
        { "a right edge dragged to 196 px matches a 200 px frame, keeping the left edge", { { 1, 1, 2, 2 } }, { 5.5f, 4.5f, 3, 2 }, { 847, 550 }, { -104, 0 }, leftButton,
          { 550, 450, 200, 200 }, {}, {} },
        { "a bottom edge snaps to the canvas's middle", {}, { 5.5f, 1, 3, 2.9f }, { 700, 387 }, { 0, 8 }, leftButton,
          { 550, 100, 300, 300 }, { { false, 400, 0, 1200 } }, {} },
        { "with Ctrl held nothing snaps and no guide shows", { { 1, 1, 2, 2 } }, { 4, 4.5f, 1.5f, 2 }, { 475, 550 }, { -97, 0 }, ctrlDrag,
          { 303, 450, 150, 200 }, {}, {} },
    };

    canvas.setSnapEnabled (false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        canvas.clear();
        for (const auto& cells : c.others)
            place ("chordName", cells.getX(), cells.getY(), cells.getWidth(), cells.getHeight());
        auto& dragged = place ("keyBadge", c.dragged.getX(), c.dragged.getY(), c.dragged.getWidth(), c.dragged.getHeight());

        press (dragged, c.pressAt);
        dragBy (dragged, c.offset, c.mods);
        EXPECT_EQ (dragged.getBounds(), c.expected);
        EXPECT_EQ (canvas.getGuides(), c.guides) << describe (canvas.getGuides());
        std::vector<juce::Rectangle<float>> marks;
        for (const auto& mark : canvas.getSpacingMarks())
            marks.push_back (mark.area);
        EXPECT_EQ (marks, c.marks);

        release (dragged);
        EXPECT_TRUE (canvas.getGuides().empty()) << "the feedback goes with the release";
        EXPECT_TRUE (canvas.getSpacingMarks().empty());
    }
}

TEST_F (CanvasDragTest, TheReleaseGivesCellsOnTheSnapGridOrFromThePixels)
{
    // Here too the press point picks the gesture: y = 645 grabs the bottom edge of a frame ending
    // at 650, x = 847 the right edge of one ending at 850. The bottom edge is pulled 100 px above
    // the frame's own top, so the height comes from the size limit and not from the offset.
    struct Case
    {
        const char* what;
        bool snap;
        juce::Rectangle<float> start;   // cells
        juce::Point<int> pressAt;
        juce::Point<int> offset;
        Mods mods;
        juce::Rectangle<float> expected;
    };
    // The snapped results are multiples of 0.24 cells, a 24 px step. 130 px is about 5.4 steps and
    // goes to 5, which is 120 px; 108 px is exactly 4.5 steps and goes up to 5 as well. Sizes are
    // rounded along with positions: 300 x 200 px becomes 312 x 192, so the frame pulled back from
    // the right edge starts at 1200 - 312 = 888 px, still on the grid.
    const Case cases[] {
        { "released at x = 130 px lands at 120 px", true, { 5, 0.96f, 1.92f, 1.92f }, { 596, 192 }, { -370, 0 }, leftButton, { 1.2f, 0.96f, 1.92f, 1.92f } },
        { "released at 4.5 grid steps lands on the step above", true, { 5, 0.96f, 1.92f, 1.92f }, { 596, 192 }, { -392, 0 }, leftButton, { 1.2f, 0.96f, 1.92f, 1.92f } },
        { "Ctrl keeps the pixels even with snap on", true, { 5, 0.96f, 1.92f, 1.92f }, { 596, 192 }, { -370, 0 }, ctrlDrag, { 1.3f, 0.96f, 1.92f, 1.92f } },
        { "a frame resized to 16 px gets 18 px of cells", false, { 5.5f, 4.5f, 3, 2 }, { 700, 645 }, { 0, -300 }, leftButton, { 5.5f, 4.5f, 3, 0.18f } },
        { "a frame dropped past the right edge is pulled back", false, { 5.5f, 4.5f, 3, 2 }, { 700, 550 }, { 600, 0 }, leftButton, { 9, 4.5f, 3, 2 } },
        { "the same on the snap grid", true, { 5.5f, 4.5f, 3, 2 }, { 700, 550 }, { 600, 0 }, leftButton, { 8.88f, 4.56f, 3.12f, 1.92f } },
        { "a frame dropped above the top is pulled down", false, { 5.5f, 1, 3, 2 }, { 700, 200 }, { 0, -250 }, leftButton, { 5.5f, 0, 3, 2 } },
        { "a frame resized beyond the canvas takes the whole width", false, { 5.5f, 4.5f, 3, 2 }, { 847, 550 }, { 1200, 0 }, leftButton, { 0, 4.5f, 12, 2 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        canvas.clear();
        canvas.setSnapEnabled (c.snap);
        auto& frame = place ("keyBadge", c.start.getX(), c.start.getY(), c.start.getWidth(), c.start.getHeight());
        dragFrame (frame, c.pressAt, c.offset, c.mods);
        EXPECT_TRUE (cellsNear (cellsOf (frame), c.expected));
        // The pixels must follow from the stored cells, not from where the drag ended: the frame
        // resized to 16 px has to show the height that 0.18 cells give.
        EXPECT_EQ (frame.getBounds(), canvas.cellsToPixels (frame.gx, frame.gy, frame.gw, frame.gh)) << "laid out at its cells";
    }
}

// The gutter takes 5 px off each side, so cells 1, 1, 2, 3 show as 190 x 290 px at 105, 105. The
// release has to add it back before dividing by the cell size, or x would become 1.05 cells and
// the width 1.9.
TEST_F (CanvasDragTest, WithAGutterOfTenAFrameReleasedWhereItLayKeepsItsCells)
{
    // 100 px cells on a 12 x 9 grid, where no canvas line is within reach of the frame
    juce::XmlElement nineRows ("SonolumeLayout");
    // With eight rows and a height of 800, the canvas's middle line at 400 would lie 5 px from the
    // frame's bottom edge at 395.
    nineRows.setAttribute ("cols", 12);
    nineRows.setAttribute ("rows", 9);
    canvas.loadFromXml (nineRows, false);
    canvas.setBounds (0, 0, 1200, 900);
    canvas.setGutter (10);
    canvas.setSnapEnabled (false);

    auto& frame = place ("keyBadge", 1, 1, 2, 3);
    EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (105, 105, 190, 290));

    press (frame, { 200, 250 });
    dragBy (frame, { 50, 0 });
    // Offsets count from the press, so this step brings the frame back to its start within the
    // same gesture.
    dragBy (frame, { 0, 0 });
    release (frame);
    EXPECT_TRUE (cellsNear (cellsOf (frame), { 1, 1, 2, 3 }));
    EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (105, 105, 190, 290));

    dragFrame (frame, { 200, 250 }, { 50, 0 });
    EXPECT_TRUE (cellsNear (cellsOf (frame), { 1.5f, 1, 2, 3 }));
    EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (155, 105, 190, 290));
}

TEST_F (CanvasDragTest, ASelectedGroupMovesLiveWithSnapOffAndOnReleaseWithSnapOn)
{
    struct Case
    {
        bool snap;
        juce::Point<int> offset;
        std::array<juce::Point<int>, 2> othersDuringDrag;    // top-left of B and C
        std::array<juce::Point<float>, 3> cellsAfter;        // A, B, C
    };
    // In the last case A, B and C would reach columns 10, 13 and 16. A frame 2 cells wide fits
    // into 12 columns up to column 10, so all three end there, on top of each other.
    const Case cases[] {
        // snap off: the group follows every step
        { false, { 50, 30 }, { juce::Point<int> { 450, 130 }, { 750, 130 } }, { juce::Point<float> { 1.5f, 1.3f }, { 4.5f, 1.3f }, { 7.5f, 1.3f } } },
        // snap on (a 25 px grid, on the cells): only the dragged frame moves until the release
        { true, { 200, 100 }, { juce::Point<int> { 400, 100 }, { 700, 100 } }, { juce::Point<float> { 3, 2 }, { 6, 2 }, { 9, 2 } } },
        // the group stops at the edge together with the frame that is dragged, each fitted alone
        { true, { 900, 0 }, { juce::Point<int> { 400, 100 }, { 700, 100 } }, { juce::Point<float> { 10, 1 }, { 10, 1 }, { 10, 1 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("snap ") + (c.snap ? "on" : "off") + ", offset " + c.offset.toString());
        canvas.clear();
        canvas.setSnapEnabled (c.snap);
        // 25 px divides a 100 px cell evenly, so the snapped moves end on whole cells.
        canvas.setGridSize (25);
        auto& a = place ("chordName", 1, 1, 2, 2);
        auto& b = place ("chordName", 4, 1, 2, 2);
        auto& c3 = place ("chordName", 7, 1, 2, 2);
        canvas.selectAll();

        press (a, { 200, 200 });
        // The halfway step shows that steps don't add up: with snap off, B must end 50 px to the
        // right, not 25 + 50.
        dragBy (a, c.offset / 2);
        dragBy (a, c.offset);
        EXPECT_EQ (b.getPosition(), c.othersDuringDrag[0]);
        EXPECT_EQ (c3.getPosition(), c.othersDuringDrag[1]);
        release (a);

        const WidgetFrame* group[] { &a, &b, &c3 };
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_TRUE (cellsNear (cellsOf (*group[i]), { c.cellsAfter[(size_t) i].x, c.cellsAfter[(size_t) i].y, 2, 2 })) << "frame " << i;
            EXPECT_EQ (group[i]->getPosition(), (c.cellsAfter[(size_t) i] * 100.0f).roundToInt()) << "frame " << i;
        }
    }
}

TEST_F (CanvasDragTest, AFrameJustShiftDeselectedMovesAloneAndTheGroupStaysPut)
{
    canvas.setSnapEnabled (false);
    auto& a = place ("chordName", 1, 1, 2, 2);
    auto& b = place ("chordName", 4, 1, 2, 2);
    auto& c = place ("chordName", 7, 1, 2, 2);
    canvas.selectAll();

    // an earlier gesture left c's start bounds somewhere else
    dragFrame (c, { 800, 200 }, { 0, 100 });
    // This drag starts with c at y = 200 and ends with it at y = 100, so bounds kept from its
    // start no longer match where c lies. The check on a shows that the group came back with it.
    dragFrame (c, { 800, 300 }, { 0, -100 });
    ASSERT_EQ (a.getPosition(), juce::Point<int> (100, 100));

    // The shift press takes c out of the selection yet still starts a drag on it, so the dragged
    // frame is not part of the selected group.
    press (c, { 800, 200 }, shiftPress);
    ASSERT_EQ (canvas.getSelection(), (juce::Array<WidgetFrame*> { &a, &b }));
    dragBy (c, { 25, 0 });
    dragBy (c, { 50, 0 });
    EXPECT_EQ (c.getPosition(), juce::Point<int> (750, 100));
    EXPECT_EQ (a.getPosition(), juce::Point<int> (100, 100)) << "during the drag";
    EXPECT_EQ (b.getPosition(), juce::Point<int> (400, 100));
    release (c);

    EXPECT_TRUE (cellsNear (cellsOf (c), { 7.5f, 1, 2, 2 }));
    EXPECT_TRUE (cellsNear (cellsOf (a), { 1, 1, 2, 2 })) << "after the release";
    EXPECT_TRUE (cellsNear (cellsOf (b), { 4, 1, 2, 2 }));
    EXPECT_EQ (a.getPosition(), juce::Point<int> (100, 100));
    EXPECT_EQ (b.getPosition(), juce::Point<int> (400, 100));
}

TEST_F (CanvasDragTest, AFollowerTakesTheDraggedFramesColumnsAtEveryStepInEveryMode)
{
    for (const auto snap : { false, true })
    {
        SCOPED_TRACE (snap ? "snap on" : "snap off");
        canvas.clear();
        canvas.setSnapEnabled (snap);
        auto& keyboard = place ("keyboard", 2, 6, 8, 1);
        auto& roll = place ("pianoRoll", 0, 1, 12, 4);
        // The roll was placed over all 12 columns; once tied to the keyboard it has to give them
        // up for the keyboard's 8, while keeping its own rows.
        recording (1).anchorUid = keyboard.getWidget()->uid;
        canvas.layoutFrames();

        press (keyboard, { 600, 650 });
        dragBy (keyboard, { 31, -20 });
        // The x is read from the keyboard because snapping may change where the 31 px step ends.
        // The roll's y and height stay at 100 and 400 although the keyboard also moves up.
        EXPECT_EQ (roll.getBounds(), juce::Rectangle<int> (keyboard.getX(), 100, 800, 400));
        release (keyboard);
        EXPECT_EQ (roll.gx, keyboard.gx);
        EXPECT_EQ (roll.gw, keyboard.gw);
    }
}
