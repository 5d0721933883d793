/*
 * Drives the canvas with synthesised mouse events and direct calls, then compares what it reported
 * with the exact list expected. The fixture turns the selection and mode callbacks into lines of
 * text in reports, so one comparison covers what was reported, how often and in which order. A
 * test that reads reports first empties it of whatever its set-up caused. The gesture tests also
 * read frame state and the undo stack, and the grid tests compare painted pixels with a reference.
 */
#include "tests/AwaitMessages.h"
#include "tests/canvas/editing/CanvasEditingSupport.h"

// Edit mode: entering it (also by holding a press on the bare canvas), the selection, how the
// canvas answers each frame's gestures, and the snap grid it draws.

namespace
{
using namespace editingtest;

// EditingFixture switches edit mode on in its own constructor, before these callbacks are set, so
// that first change is not reported and a test starts with an empty list.
class CanvasEditModeTest : public EditingFixture
{
protected:
    CanvasEditModeTest()
    {
        canvas.onWidgetSelected = [this] (VizWidget* widget, const juce::String& kind, const juce::String& font)
        {
            reports.add ("selected " + kind + (font.isNotEmpty() ? " " + font : juce::String()));
            selectedWidget = widget;
        };
        canvas.onSelectionCleared = [this] { reports.add ("cleared"); };
        canvas.onEditModeChanged = [this] (bool on) { reports.add (on ? "edit on" : "edit off"); };
    }

    /** A press on the bare canvas at a point. */
    void pressCanvas (juce::Point<int> at)
    {
        canvas.mouseDown (mouseAt (canvas, at, leftButton, at, false));
    }

    juce::StringArray reports;
    VizWidget* selectedWidget = nullptr;
};

/** The pixels a disc of 1.9 px gives at every grid point of a canvas, drawn as a path over the
    editor's background. */
juce::Image discsAt (int width, int height, int step, juce::Colour colour)
{
    // The loops start one step in and stop before the far edge, so row 0 and column 0 get no disc:
    // 120 x 96 with step 24 has x 24 to 96 and y 24 to 72, twelve discs. Subtracting 0.95, half
    // the diameter, centres each disc on the corner where four pixels meet.
    auto image = canvastest::blankImage (width, height, theme().appBackground);
    juce::Graphics g (image);
    g.setColour (colour);
    for (int y = step; y < height; y += step)
        for (int x = step; x < width; x += step)
            g.fillEllipse ((float) x - 0.95f, (float) y - 0.95f, 1.9f, 1.9f);
    return image;
}
} // namespace

TEST_F (CanvasEditModeTest, AHeldPressOnTheBareCanvasEntersEditModeAfter550Ms)
{
    struct Case
    {
        const char* what;
        int interruptAfterMs;       // -1: held
        bool drag;                  // interrupted by a drag step, else by the release
        bool onWidget;
        bool expectEditMode;
    };
    const Case cases[] {
        { "held on the bare canvas", -1, false, false, true },
        { "released after 200 ms", 200, false, false, false },
        { "moved after 200 ms", 200, true, false, false },
        { "held on a widget", -1, false, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The mode is left first and reports emptied last, so neither the "edit off" of this reset
        // nor anything from the previous case is counted.
        canvas.setEditMode (false);
        canvas.clear();
        place ("chordName", 0, 0, 4, 2);
        reports.clear();

        const auto start = juce::Time::getMillisecondCounter();
        if (c.onWidget)
        {
            // the widget's press reaches its frame, never the canvas behind it
            auto* widget = canvas.getFrames()[0]->getWidget();
            // The canvas is called directly, but the event names the widget as its component, and
            // a press that did not start on the canvas itself must not begin a hold.
            canvas.mouseDown (mouseAt (*widget, { 20, 20 }, leftButton, { 20, 20 }, false));
        }
        else
        {
            pressCanvas ({ 700, 500 });
        }

        // Running the message loop for 200 ms lets the hold get under way before the drag step or
        // the release ends it, 350 ms short of the 550.
        if (c.interruptAfterMs >= 0)
        {
            testsupport::runMessageLoop (c.interruptAfterMs);
            if (c.drag)
                canvas.mouseDrag (mouseAt (canvas, { 720, 500 }, leftButton, { 700, 500 }, true));
            else
                canvas.mouseUp (mouseAt (canvas, { 700, 500 }, {}, { 700, 500 }, false));
        }

        testsupport::await ([this] { return canvas.isInEditMode(); }, 900);
        EXPECT_EQ (canvas.isInEditMode(), c.expectEditMode);
        if (c.expectEditMode)
        {
            // 5 ms under the nominal hold allows for the coarse millisecond counter. The
            // subtraction is unsigned, so it stays right when the counter wraps round between the
            // two readings.
            EXPECT_GE (juce::Time::getMillisecondCounter() - start, 545u);
            EXPECT_EQ (reports, juce::StringArray ("edit on"));
            EXPECT_TRUE (canvas.getFrames()[0]->isInEditMode());
        }
        canvas.mouseUp (mouseAt (canvas, { 700, 500 }, {}, { 700, 500 }, false));
    }
}

TEST_F (CanvasEditModeTest, InEditModeAPressOnTheBareCanvasClearsTheSelectionWithoutStartingTheTimer)
{
    auto& a = place ("chordName", 0, 0, 4, 2);
    auto& b = place ("keyBadge", 6, 0, 2, 1);
    canvas.selectAll();
    reports.clear();

    pressCanvas ({ 700, 500 });
    EXPECT_TRUE (canvas.getSelection().isEmpty());
    EXPECT_EQ (reports, juce::StringArray ("cleared"));
    EXPECT_FALSE (a.selected);
    EXPECT_FALSE (b.selected);

    // nothing selected: nothing to report
    pressCanvas ({ 700, 500 });
    // 700 ms is past the 550 ms hold. setEditMode reports even when the mode stays the same, so a
    // timer that fired here would add "edit on" although the mode itself would look right.
    testsupport::runMessageLoop (700);
    EXPECT_EQ (reports, juce::StringArray ("cleared"));
    EXPECT_TRUE (canvas.isInEditMode());
}

TEST_F (CanvasEditModeTest, LeavingEditModeClearsTheSelectionAndEveryFrameTakesTheMode)
{
    auto& a = place ("chordName", 0, 0, 4, 2);
    canvas.selectOnly (&a);
    EXPECT_TRUE (a.gearButton.isVisible());
    reports.clear();

    canvas.setEditMode (false);
    // The order matters: listeners hear that the selection is empty before they hear that the mode
    // ended.
    EXPECT_EQ (reports, juce::StringArray ({ "cleared", "edit off" }));
    EXPECT_FALSE (a.isInEditMode());
    EXPECT_FALSE (a.selected);
    EXPECT_FALSE (a.gearButton.isVisible());

    // leaving again with nothing selected only reports the mode
    canvas.setEditMode (false);
    EXPECT_EQ (reports, juce::StringArray ({ "cleared", "edit off", "edit off" }));

    canvas.setEditMode (true);
    EXPECT_TRUE (a.isInEditMode());
}

TEST_F (CanvasEditModeTest, PressesSelectAsTheModifierKeysSay)
{
    struct Step
    {
        int frame;          // -1: a press on the bare canvas through the frame callback (null)
        Mods mods;
        juce::Array<int> selectionAfter;
        // One selected frame reports "selected" and its kind. None or several report "cleared", as
        // there is no single widget to name, and an unchanged selection reports nothing.
        const char* report;  // nullptr: nothing reported
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
    };
    // Frames count in the order placed below: 0 chordName, 1 keyBadge, 2 spectrum. The second case
    // grows the selection to 0, 2 and then 0, 2, 1, takes out 0 to leave 2, 1, and takes out 2, so
    // the one frame left is reported by its kind again.
    const Case cases[] {
        { "a plain press selects the frame alone", { { 0, leftButton, { 0 }, "selected chordName" }, { 1, leftButton, { 1 }, "selected keyBadge" } } },
        { "Shift and Ctrl add and remove", { { 0, leftButton, { 0 }, "selected chordName" }, { 2, shiftPress, { 0, 2 }, "cleared" },
                                             { 1, ctrlDrag, { 0, 2, 1 }, "cleared" }, { 0, shiftPress, { 2, 1 }, "cleared" },
                                             { 2, ctrlDrag, { 1 }, "selected keyBadge" } } },
        { "a plain press on one of several selected keeps the group", { { 0, leftButton, { 0 }, "selected chordName" }, { 1, shiftPress, { 0, 1 }, "cleared" },
                                                                        { 0, leftButton, { 0, 1 }, nullptr } } },
        { "a null frame clears", { { 0, leftButton, { 0 }, "selected chordName" }, { -1, leftButton, {}, "cleared" }, { -1, leftButton, {}, nullptr } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        canvas.clear();
        place ("chordName", 0, 0, 4, 2);
        place ("keyBadge", 6, 0, 2, 1);
        place ("spectrum", 0, 3, 4, 3);
        reports.clear();

        for (const auto& step : c.steps)
        {
            const auto before = reports.size();
            canvas.handleFrameClick (step.frame >= 0 ? &frame (step.frame) : nullptr, step.mods);
            juce::Array<WidgetFrame*> expected;
            for (auto index : step.selectionAfter)
                expected.add (&frame (index));
            // Arrays compare element by element, so the order in which frames joined the selection
            // counts as well.
            EXPECT_EQ (canvas.getSelection(), expected);
            for (int i = 0; i < 3; ++i)
            {
                EXPECT_EQ (frame (i).selected, expected.contains (&frame (i))) << "frame " << i;
            }

            const auto expectedReports = step.report != nullptr ? 1 : 0;
            ASSERT_EQ (reports.size(), before + expectedReports);
            if (step.report != nullptr)
            {
                EXPECT_EQ (reports[before], step.report);
            }
        }
    }
}

TEST_F (CanvasEditModeTest, AShiftPressThatDeselectsStillStartsAGesture)
{
    auto& a = place ("chordName", 0, 0, 4, 2);
    auto& b = place ("keyBadge", 6, 0, 2, 1);
    canvas.selectAll();
    // Wiped, so the start bounds checked below can only have been written by the press.
    a.startBounds = {};
    const auto atPress = layoutNow();

    // The point lies in b, which spans x 600 to 800. Shift takes b out of the selection, yet the
    // press must still store start values for a, the frame that stays selected.
    press (b, { 700, 50 }, shiftPress);
    EXPECT_EQ (canvas.getSelection(), juce::Array<WidgetFrame*> { &a });
    EXPECT_EQ (a.startBounds, a.getBounds()) << "start values of the selection";
    EXPECT_EQ (a.startCell, juce::Point<float> (0, 0));

    dragBy (b, { 100, 0 });
    release (b);
    ASSERT_EQ (canvas.getUndoStack().size(), 1) << "the baseline of the press";
    EXPECT_EQ (canvas.getUndoStack()[0], atPress);
}

TEST_F (CanvasEditModeTest, SelectionCommandsReportAsTheySay)
{
    auto& a = place ("chordName", 0, 0, 4, 2);
    auto& b = place ("keyBadge", 6, 0, 2, 1);
    a.getWidget()->setFontFamily ("IBM Plex Mono");

    canvas.clearSelection();
    EXPECT_TRUE (reports.isEmpty()) << "nothing to clear";

    canvas.selectOnly (&a);
    EXPECT_EQ (selectedWidget, a.getWidget());
    canvas.toggleSelection (&b);
    canvas.toggleSelection (nullptr);
    canvas.selectAll();
    EXPECT_EQ (canvas.getSelection(), (juce::Array<WidgetFrame*> { &a, &b }));
    canvas.toggleSelection (&a);
    canvas.selectOnly (nullptr);
    canvas.clearSelection();
    // Toggling b, toggling null and selecting all add two "cleared" between them; selectOnly with
    // null and the clearSelection after it add one. Toggling a out leaves b alone, hence "selected
    // keyBadge", with no font to append.
    EXPECT_EQ (reports, juce::StringArray ({ "selected chordName IBM Plex Mono", "cleared", "cleared", "selected keyBadge", "cleared" }));
}

TEST_F (CanvasEditModeTest, TheFramesGesturesReachTheCanvas)
{
    testsupport::prepareDisplayForWindows();
    auto& a = place ("chordName", 0, 0, 4, 2);
    auto& b = place ("keyBadge", 6, 0, 2, 1);
    a.getWidget()->setFontFamily ("IBM Plex Mono");

    juce::StringArray options;
    canvas.onOpenWidgetOptions = [&] (VizWidget* widget, const juce::String& kind, const juce::String& font)
    {
        EXPECT_EQ (widget, a.getWidget());
        options.add (kind + " " + font);
    };
    a.onOpenOptions (a);
    EXPECT_EQ (options, juce::StringArray ("chordName IBM Plex Mono"));

    a.onPopOut (a);
    EXPECT_TRUE (a.poppedOut);
    EXPECT_TRUE (canvas.anyPoppedOut());
    a.onBringBack (a);
    EXPECT_FALSE (a.poppedOut);
    EXPECT_FALSE (canvas.anyPoppedOut());

    // a click: layout again, no feedback left, the gesture ends without an entry
    canvas.setSnapEnabled (false);
    // The press opens a gesture and the frame is then shifted by hand. onClick has to lay it out
    // from its cells again: column 6 at 100 px gives x 600, row 0 gives y 0. The cells never
    // changed, so nothing is recorded.
    press (b, { 700, 50 });
    b.setTopLeftPosition (650, 10);
    b.onClick (b);
    EXPECT_EQ (b.getPosition(), juce::Point<int> (600, 0));
    EXPECT_TRUE (canvas.getUndoStack().isEmpty());

    // The stack was empty until here, so the one entry counted below belongs to the removal.
    b.onRemove (b);
    EXPECT_EQ (canvas.getFrames().size(), 1);
    EXPECT_EQ (canvas.getUndoStack().size(), 1);
}

TEST_F (CanvasEditModeTest, TheGridStepIsKeptWithinEightToFortyEight)
{
    EXPECT_EQ (canvas.getGridSize(), 24);
    EXPECT_TRUE (canvas.isSnapEnabled());
    // 4 is raised to 8 and 60 lowered to 48, while 8, the bound itself, and 30 are stored as
    // given.
    for (const auto& [asked, stored] : { std::pair { 4, 8 }, { 60, 48 }, { 8, 8 }, { 30, 30 } })
    {
        canvas.setGridSize (asked);
        EXPECT_EQ (canvas.getGridSize(), stored) << asked;
    }
}

TEST_F (CanvasEditModeTest, GridDotsLookLikeSmallDiscsOnEveryStepInside)
{
    // 97 x 50 with step 8 puts the last dots at x 96 and y 48, so the far right pixel column and a
    // spot close to the bottom are covered too.
    for (const auto& [width, height, step] : { std::tuple { 120, 96, 24 }, { 97, 50, 8 }, { 200, 100, 48 } })
    {
        SCOPED_TRACE (juce::String (width) + " x " + juce::String (height) + " step " + juce::String (step));
        canvas.setBounds (0, 0, width, height);
        canvas.setGridSize (step);
        const auto painted = canvastest::blankImage (width, height, theme().appBackground);
        {
            juce::Graphics g (painted);
            canvas.paint (g);
        }
        // The cast picks the withAlpha overload that takes 0 to 255; 71 is about 28 % opaque.
        const auto discs = discsAt (width, height, step, theme().textPrimary.withAlpha ((juce::uint8) 71));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_TRUE (canvastest::coloursNear (painted.getPixelAt (x, y), discs.getPixelAt (x, y), 3)) << x << ", " << y;

        // none on the left or top border
        for (int i = 0; i < juce::jmax (width, height); ++i)
        {
            // i runs along the longer side and jmin holds it at the last pixel of the shorter one,
            // so one loop walks both borders without leaving the image.
            EXPECT_EQ (painted.getPixelAt (0, juce::jmin (i, height - 1)), theme().appBackground);
            EXPECT_EQ (painted.getPixelAt (juce::jmin (i, width - 1), 0), theme().appBackground);
        }
    }
}

TEST_F (CanvasEditModeTest, APartialRepaintDrawsTheSameDots)
{
    canvas.setBounds (0, 0, 200, 120);
    const auto whole = canvastest::blankImage (200, 120);
    {
        juce::Graphics g (whole);
        canvas.paint (g);
    }
    // At the default step of 24 the dot at 24, 24 reaches from 23.05 to 24.95, so the two single
    // pixels each hold a quarter of it. The third clip ends at x 71, just short of the dots at 72,
    // and the fourth is exactly the two pixel columns of the dots at x 48.
    for (const auto clip : { juce::Rectangle<int> (24, 24, 1, 1), { 23, 23, 1, 1 }, { 30, 10, 41, 60 }, { 47, 0, 2, 120 } })
    {
        SCOPED_TRACE (clip.toString());
        auto part = canvastest::blankImage (200, 120);
        {
            juce::Graphics g (part);
            g.reduceClipRegion (clip);
            canvas.paint (g);
        }
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ (part.getPixelAt (x, y), clip.contains (x, y) ? whole.getPixelAt (x, y) : juce::Colour()) << x << ", " << y;
    }
}
