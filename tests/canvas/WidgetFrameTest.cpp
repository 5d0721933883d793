/*
 * Drives a single widget frame with hand-made mouse events and checks its geometry, cursor,
 * buttons, painting and callbacks, with no canvas or window around it. The fixture writes the
 * frame's callbacks into one list in the order they arrive, so a test can compare a whole gesture
 * at once, including calls that must not come. Edit mode decides most outcomes: with it the frame
 * takes over the mouse, without it the widget does and only the menu click and bringing back
 * remain. Several states are plain fields, so a layout or an update call has to follow before they
 * show.
 */
#include "canvas/WidgetFrame.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Remembers the glow in force while it paints.
struct GlowProbe : public VizWidget
{
    void paint (juce::Graphics&) override
    {
        ++paints;
        glowEnabled = isGlowEnabled();
        glowAmount = currentGlowAmount();
    }

    int paints = 0;
    bool glowEnabled = false;
    float glowAmount = -1.0f;
};

using Mods = juce::ModifierKeys;
const Mods leftClick (Mods::leftButtonModifier);
const Mods rightClick (Mods::rightButtonModifier);

/** A mouse event on a component at a point, with the press at another. */
juce::MouseEvent mouseAt (juce::Component& component, juce::Point<int> position, Mods mods,
                          juce::Point<int> pressedAt, int clicks = 1, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, pressedAt.toFloat(), now, clicks, dragged };
}

// Press and position are the same and nothing was dragged, so a release made this way counts as a
// click.
juce::MouseEvent mouseAt (juce::Component& component, juce::Point<int> position, Mods mods = {})
{
    return mouseAt (component, position, mods, position);
}

class Frame : public ::testing::Test
{
protected:
    Frame()
    {
        canvastest::resetLook();
        auto widget = std::make_unique<GlowProbe>();
        // Taken before the move, since the frame owns the widget from then on.
        probe = widget.get();
        frame = std::make_unique<WidgetFrame> ("chordName", std::move (widget));
        frame->setBounds (100, 100, 200, 100);

        frame->onPress = [this] (WidgetFrame& f, Mods mods) { record ("press", f); pressMods = mods; };
        frame->onDrag = [this] (WidgetFrame& f) { record ("drag", f); };
        frame->onDragEnd = [this] (WidgetFrame& f) { record ("dragEnd", f); };
        frame->onClick = [this] (WidgetFrame& f) { record ("click", f); };
        frame->onOpenOptions = [this] (WidgetFrame& f) { record ("options", f); };
        frame->onBringBack = [this] (WidgetFrame& f) { record ("bringBack", f); };
        frame->onContextMenu = [this] (WidgetFrame& f, juce::Point<int> p) { record ("menu", f); menuPoint = p; };
    }

    // Also checks that the callback hands over this very frame and not another.
    void record (const char* what, WidgetFrame& f)
    {
        EXPECT_EQ (&f, frame.get()) << what;
        calls.add (what);
    }

    /** A press at a point, then drag steps by the given offsets from the press, then a release. */
    void pressDragRelease (juce::Point<int> at, std::initializer_list<juce::Point<int>> offsets, Mods dragMods = leftClick)
    {
        frame->mouseDown (mouseAt (*frame, at, leftClick));
        // Despite its name this is in the parent's coordinates. Event positions are relative to
        // the frame, which may move at each step, so they are worked out anew from this fixed
        // point.
        const auto pressOnScreen = at + frame->getPosition();   // the frame moves under the mouse
        for (auto offset : offsets)
        {
            const auto origin = frame->getPosition();
            frame->mouseDrag (mouseAt (*frame, pressOnScreen + offset - origin, dragMods, pressOnScreen - origin, 1, true));
        }
        // The frame may have moved in the last step. After dragging from 3, 3 by 50, 50 it lies at
        // 150, 150, so the release is at 103 + 50 - 150 = 3 and the press at 103 - 150 = -47 on
        // both axes.
        frame->mouseUp (mouseAt (*frame, pressOnScreen + (offsets.size() > 0 ? *(offsets.end() - 1) : juce::Point<int>()) - frame->getPosition(),
                                 {}, pressOnScreen - frame->getPosition(), 1, offsets.size() > 0));
    }

    /** What the canvas does to pop the widget out, without the window. */
    void popOut()
    {
        frame->poppedOut = true;
        frame->removeChildComponent (probe);
        frame->popBackButton.setVisible (true);
        // Called by hand because the bounds stay the same. The flag must be set by then, since the
        // layout depends on it.
        frame->resized();
    }

    // Does not own the widget; it points at the one handed to the frame.
    GlowProbe* probe = nullptr;
    std::unique_ptr<WidgetFrame> frame;
    juce::StringArray calls;
    Mods pressMods;
    juce::Point<int> menuPoint;
};
} // namespace

// The minimum of 2 by 1 cells is also the size a new frame starts with. A kind that is not in the
// registry still makes a frame, named after the kind and with a minimum of 1 by 1.
TEST_F (Frame, TakesNameAndMinimumFromTheRegistry)
{
    EXPECT_EQ (frame->kind, "chordName");
    EXPECT_EQ (frame->name, "Chord Name");
    EXPECT_EQ (frame->minW, 2);
    EXPECT_EQ (frame->minH, 1);
    EXPECT_EQ (probe->getParentComponent(), frame.get());
    EXPECT_TRUE (probe->isVisible());
    EXPECT_FALSE (frame->popBackButton.isVisible());
    EXPECT_FALSE (frame->gearButton.isVisible());
    EXPECT_EQ (frame->gw, 2.0f);
    EXPECT_EQ (frame->gh, 1.0f);

    WidgetFrame unknown ("sequencer", std::make_unique<VizWidget>());
    EXPECT_EQ (unknown.name, "sequencer");
    EXPECT_EQ (unknown.minW, 1);
    EXPECT_EQ (unknown.minH, 1);
}

// The inset leaves 1 px on all sides for the border, so 200 by 100 becomes 198 by 98. The widget
// must let clicks through in edit mode or the frame behind it would get no drags, and it must take
// them again afterwards.
TEST_F (Frame, EditModeInsetsTheWidgetAndTakesItsClicks)
{
    bool self = true, children = true;
    EXPECT_EQ (probe->getBounds(), juce::Rectangle<int> (0, 0, 200, 100));

    frame->setEditMode (true);
    EXPECT_EQ (probe->getBounds(), juce::Rectangle<int> (1, 1, 198, 98));
    probe->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    frame->setEditMode (false);
    EXPECT_EQ (probe->getBounds(), juce::Rectangle<int> (0, 0, 200, 100));
    probe->getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_TRUE (children);
}

TEST_F (Frame, CursorFollowsTheZoneUnderTheMouseInEditMode)
{
    using C = juce::MouseCursor;
    // The zone is a sum of edges: 1 left, 2 right, 4 top, 8 bottom. A corner adds two of them, so
    // top left is 1 + 4 = 5 and bottom right is 2 + 8 = 10; 0 is the body. The rows test both
    // sides of the limit: x 8 is still the left edge and 9 is not, x 192 is the right edge and 191
    // is not.
    struct Row { int x, y; int zone; C::StandardCursorType cursor; };
    const Row rows[] = {
        { 3, 3, 5, C::TopLeftCornerResizeCursor },      { 197, 3, 6, C::TopRightCornerResizeCursor },
        { 3, 97, 9, C::BottomLeftCornerResizeCursor },  { 192, 92, 10, C::BottomRightCornerResizeCursor },
        { 8, 50, 1, C::LeftRightResizeCursor },         { 199, 50, 2, C::LeftRightResizeCursor },
        { 100, 8, 4, C::UpDownResizeCursor },           { 100, 92, 8, C::UpDownResizeCursor },
        { 9, 9, 0, C::DraggingHandCursor },             { 191, 91, 0, C::DraggingHandCursor },
    };
    frame->setEditMode (true);
    for (const auto& row : rows)
    {
        EXPECT_EQ (frame->zoneAt ({ row.x, row.y }), row.zone) << row.x << ", " << row.y;
        frame->mouseMove (mouseAt (*frame, { row.x, row.y }));
        EXPECT_TRUE (frame->getMouseCursor() == C (row.cursor)) << row.x << ", " << row.y;
    }

    frame->setEditMode (false);
    frame->mouseMove (mouseAt (*frame, { 3, 3 }));
    EXPECT_TRUE (frame->getMouseCursor() == C (C::NormalCursor));
}

// The left and top edges follow the mouse by 50 px, so the size shrinks from 200 by 100 to 150 by
// 50 while the bottom-right corner stays at 300, 200. The zone can still be read after the
// release.
TEST_F (Frame, ACornerPressResizesAndKeepsTheOppositeCorner)
{
    frame->setEditMode (true);
    pressDragRelease ({ 3, 3 }, { { 50, 50 } });

    EXPECT_EQ (frame->getResizeZone(), 5);
    EXPECT_EQ (frame->getBounds(), juce::Rectangle<int> (150, 150, 150, 50));
    EXPECT_EQ (calls, juce::StringArray ({ "press", "drag", "dragEnd" }));
}

// The limits are 20 px in width and 16 px in height. The edge that is not dragged stays put:
// pulling the left edge far right stops it at 300 - 20 = 280, pulling the top edge far down stops
// it at 200 - 16 = 184. An edge follows one axis only, so the 7 px downwards in the fifth row have
// no effect.
TEST_F (Frame, ResizingStopsAtTwentyByTwentyPixelsFromEveryEdge)
{
    struct Row { const char* what; juce::Point<int> press; juce::Point<int> offset; juce::Rectangle<int> expected; };
    const Row rows[] = {
        { "left edge far right", { 3, 50 }, { 500, 0 }, { 280, 100, 20, 100 } },
        { "right edge far left", { 197, 50 }, { -500, 0 }, { 100, 100, 20, 100 } },
        { "top edge far down", { 100, 3 }, { 0, 500 }, { 100, 184, 200, 16 } },
        { "bottom edge far up", { 100, 97 }, { 0, -500 }, { 100, 100, 200, 16 } },
        { "right edge out", { 197, 50 }, { 33, 7 }, { 100, 100, 233, 100 } },
        { "bottom-left corner", { 3, 97 }, { -10, 20 }, { 90, 100, 210, 120 } },
    };
    for (const auto& row : rows)
    {
        frame->setBounds (100, 100, 200, 100);
        frame->setEditMode (true);
        pressDragRelease (row.press, { row.offset });
        EXPECT_EQ (frame->getBounds(), row.expected) << row.what;
    }
}

TEST_F (Frame, DraggingTheBodyMovesTheFrameWithTheMouseAndRecordsCtrl)
{
    frame->setEditMode (true);
    frame->mouseDown (mouseAt (*frame, { 100, 50 }, leftClick));
    EXPECT_EQ (frame->getResizeZone(), 0);

    frame->mouseDrag (mouseAt (*frame, { 130, 60 }, leftClick.withFlags (Mods::ctrlModifier), { 100, 50 }, 1, true));
    EXPECT_EQ (frame->getPosition(), juce::Point<int> (130, 110));
    EXPECT_TRUE (frame->ctrlHeld);

    // the next step, in the moved frame's coordinates: 40, 10 from the press in all
    frame->mouseDrag (mouseAt (*frame, { 110, 50 }, leftClick, { 70, 40 }, 1, true));
    EXPECT_EQ (frame->getPosition(), juce::Point<int> (140, 110));
    EXPECT_EQ (frame->getWidth(), 200);
    // Ctrl is read again at each drag step, so letting go of it in mid-drag counts.
    EXPECT_FALSE (frame->ctrlHeld);
}

// A press is reported at once, before it is known whether a drag follows. Without one the release
// gives "click" and no "dragEnd".
TEST_F (Frame, AReleaseWithoutADragIsAClickAndThePressCarriesItsModifiers)
{
    frame->setEditMode (true);
    frame->mouseDown (mouseAt (*frame, { 50, 50 }, leftClick.withFlags (Mods::shiftModifier)));
    frame->mouseUp (mouseAt (*frame, { 50, 50 }));
    EXPECT_EQ (calls, juce::StringArray ({ "press", "click" }));
    EXPECT_TRUE (pressMods.isShiftDown());
}

TEST_F (Frame, OutsideEditModeOnlyTheMenuClickCounts)
{
    frame->mouseDown (mouseAt (*frame, { 50, 40 }, leftClick));
    frame->mouseDrag (mouseAt (*frame, { 80, 40 }, leftClick, { 50, 40 }, 1, true));
    frame->mouseUp (mouseAt (*frame, { 80, 40 }, {}, { 50, 40 }, 1, true));
    frame->mouseDoubleClick (mouseAt (*frame, { 50, 40 }, leftClick, { 50, 40 }, 2));
    EXPECT_TRUE (calls.isEmpty());
    EXPECT_EQ (frame->getPosition(), juce::Point<int> (100, 100));

    // The menu point is the click plus the frame's position: 50 + 100 and 40 + 100. A menu click
    // is not reported as a press as well.
    frame->mouseDown (mouseAt (*frame, { 50, 40 }, rightClick));
    EXPECT_EQ (calls, juce::StringArray ({ "menu" }));
    EXPECT_EQ (menuPoint, juce::Point<int> (150, 140)) << "in the canvas's pixels";

    // a menu click on the widget reaches the frame as its mouse listener
    frame->mouseDown (mouseAt (*probe, { 10, 20 }, rightClick));
    EXPECT_EQ (menuPoint, juce::Point<int> (110, 120));
}

// Being popped out takes precedence over edit mode: the same double-click then brings the widget
// back in both modes and opens no options.
TEST_F (Frame, DoubleClickOpensOptionsInEditModeAndBringsBackWhenPoppedOut)
{
    frame->setEditMode (true);
    frame->mouseDoubleClick (mouseAt (*frame, { 50, 50 }, leftClick, { 50, 50 }, 2));
    EXPECT_EQ (calls, juce::StringArray ({ "options" }));

    popOut();
    for (const auto editMode : { true, false })
    {
        calls.clear();
        frame->setEditMode (editMode);
        frame->mouseDoubleClick (mouseAt (*frame, { 50, 50 }, leftClick, { 50, 50 }, 2));
        EXPECT_EQ (calls, juce::StringArray ({ "bringBack" })) << "edit mode " << editMode;
    }
}

TEST_F (Frame, APoppedOutFrameTakesPartInNoGestureButItsMenu)
{
    frame->setEditMode (true);
    popOut();

    // The same gesture on a frame that is not popped out would move it by 30, 30 and report a
    // press, a drag and its end.
    pressDragRelease ({ 100, 50 }, { { 30, 30 } });
    EXPECT_TRUE (calls.isEmpty());
    EXPECT_EQ (frame->getBounds(), juce::Rectangle<int> (100, 100, 200, 100));

    // the widget, now in its own window, is no longer the frame's: its double-clicks stay there
    frame->mouseDoubleClick (mouseAt (*probe, { 5, 5 }, leftClick, { 5, 5 }, 2));
    EXPECT_TRUE (calls.isEmpty());

    frame->mouseDown (mouseAt (*frame, { 5, 5 }, rightClick));
    EXPECT_EQ (calls, juce::StringArray ({ "menu" }));
}

TEST_F (Frame, TheGearShowsOnlyOnASelectedFrameInEditModeOfAtLeast66By44)
{
    struct Row { const char* what; int width, height; bool editMode, selected, poppedOut, shown; };
    const Row rows[] = {
        { "66 x 44, selected in edit mode", 66, 44, true, true, false, true },
        { "65 x 200 is too narrow", 65, 200, true, true, false, false },
        { "66 x 43 is too low", 66, 43, true, true, false, false },
        { "not selected", 200, 100, true, false, false, false },
        { "outside edit mode", 200, 100, false, true, false, false },
        { "popped out", 200, 100, true, true, true, false },
    };
    for (const auto& row : rows)
    {
        WidgetFrame f ("keyBadge", std::make_unique<VizWidget>());
        f.setSize (row.width, row.height);
        f.selected = row.selected;
        f.poppedOut = row.poppedOut;
        // Comes last because it applies the gear rule to the size and fields set above.
        f.setEditMode (row.editMode);
        EXPECT_EQ (f.gearButton.isVisible(), row.shown) << row.what;
        if (! row.poppedOut)
        {
            // The gear is placed even when it is hidden. It is 22 px square and keeps 8 px from
            // the top and the right edge, hence the width minus 30.
            EXPECT_EQ (f.gearButton.getBounds(), juce::Rectangle<int> (row.width - 30, 8, 22, 22)) << row.what;
        }
    }

    // selection changes reach the gear through updateGearVisibility
    frame->setEditMode (true);
    frame->selected = true;
    frame->updateGearVisibility();
    EXPECT_TRUE (frame->gearButton.isVisible());
    frame->setSize (65, 100);
    EXPECT_FALSE (frame->gearButton.isVisible()) << "a resize applies the rule";

    frame->setSize (200, 100);
    ASSERT_TRUE (frame->gearButton.isVisible());
    popOut();
    EXPECT_FALSE (frame->gearButton.isVisible()) << "popping out lays the frame out and hides the gear";
}

// The button is centred across the frame, (200 - 150) / 2 = 25, and keeps a width of 96 in a 40 px
// frame, where it sticks out at (40 - 96) / 2 = -28. Its height is the frame's less 8, held
// between 0 and 30: 20 gives 12 and 6 gives 0. In the higher frames its top lies 8 px below the
// middle, 75 + 8 = 83.
TEST_F (Frame, PopBackButtonSitsBelowTheMiddle)
{
    struct Row { int width, height; juce::Rectangle<int> expected; };
    const Row rows[] = {
        { 200, 150, { 25, 83, 150, 30 } },
        { 200, 20, { 25, 13, 150, 12 } },
        { 100, 60, { 2, 38, 96, 30 } },
        { 40, 6, { -28, 4, 96, 0 } },
    };
    popOut();
    for (const auto& row : rows)
    {
        frame->setSize (row.width, row.height);
        EXPECT_EQ (frame->popBackButton.getBounds(), row.expected) << row.width << " x " << row.height;
    }
}

TEST_F (Frame, ButtonsClickOnAReleaseWithoutADragAndReachTheFrameCallbacks)
{
    for (FrameButton* button : { static_cast<FrameButton*> (&frame->gearButton), static_cast<FrameButton*> (&frame->popBackButton) })
    {
        button->setSize (22, 22);
        EXPECT_TRUE (button->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
        button->mouseEnter (mouseAt (*button, { 5, 5 }));
        EXPECT_TRUE (button->isHovered());
        // A release after a drag does not click, even though it lies inside the button. Only the
        // plain release at the end of the loop does, which is why the list holds one call for each
        // button.
        button->mouseUp (mouseAt (*button, { 9, 9 }, {}, { 5, 5 }, 1, true));
        button->mouseExit (mouseAt (*button, { 30, 5 }));
        EXPECT_FALSE (button->isHovered());
        button->mouseUp (mouseAt (*button, { 5, 5 }));
    }
    EXPECT_EQ (calls, juce::StringArray ({ "options", "bringBack" }));
}

TEST_F (Frame, HoverIsShownInEditModeAndClearedInAnyMode)
{
    frame->mouseEnter (mouseAt (*frame, { 50, 50 }));
    EXPECT_FALSE (frame->isHovered());

    frame->setEditMode (true);
    frame->mouseEnter (mouseAt (*frame, { 50, 50 }));
    EXPECT_TRUE (frame->isHovered());

    frame->setEditMode (false);
    // The exit must clear the hover outside edit mode too, or a hover begun in edit mode could
    // outlast it.
    frame->mouseExit (mouseAt (*frame, { 250, 50 }));
    EXPECT_FALSE (frame->isHovered());
}

// The first argument of setGlow is 1 for on, 0 for off and -1 for following the app; with -1 the
// widget's own amount of 0.5 is ignored in favour of the app's 1.7. Opposite settings for app and
// widget show both the override while painting and its end afterwards.
TEST_F (Frame, TheWidgetPaintsWithItsOwnGlowAndTheAppGlowIsBackAfterwards)
{
    appGlowSetting() = { false, 1.0f };
    probe->setGlow (1, 0.5f);
    canvastest::paintComponent (*frame);
    ASSERT_EQ (probe->paints, 1);
    EXPECT_TRUE (probe->glowEnabled);
    EXPECT_FLOAT_EQ (probe->glowAmount, 0.5f);
    EXPECT_FALSE (isGlowEnabled());
    EXPECT_FLOAT_EQ (currentGlowAmount(), 1.0f);

    // following the app: the app's values, also while painting
    appGlowSetting() = { true, 1.7f };
    probe->setGlow (-1, 0.5f);
    canvastest::paintComponent (*frame);
    EXPECT_TRUE (probe->glowEnabled);
    EXPECT_FLOAT_EQ (probe->glowAmount, 1.7f);

    probe->setGlow (0, 0.5f);
    canvastest::paintComponent (*frame);
    EXPECT_FALSE (probe->glowEnabled);
    EXPECT_TRUE (isGlowEnabled());
}

TEST_F (Frame, EditModeDrawsTheBorderAndTheSelectionHalo)
{
    const auto background = juce::Colour (0xFF000000);
    frame->setSize (120, 80);
    frame->setEditMode (true);
    // Paints the frame afresh at each call, so the result shows the state at that moment. Column
    // 60 is the middle of the top edge, away from corners and gear; row 1 holds the border and row
    // 0 what lies outside it.
    const auto pixel = [&] (int y) { return canvastest::paintComponent (*frame, background).getPixelAt (60, y); };

    frame->selected = true;
    EXPECT_TRUE (canvastest::coloursNear (pixel (1), theme().accent, 70)) << "selected: accent border";
    // Kept from the selected state to compare with the same pixel once the selection is gone.
    const auto haloEdge = pixel (0);

    frame->selected = false;
    const auto plain = pixel (1);
    EXPECT_GT (plain.getBrightness(), 0.0f);
    // Red is what tells the accent from the plain border here, so an accent with little red in it
    // would upset this check and the next.
    EXPECT_LT (plain.getRed(), 80) << "not the accent";
    EXPECT_GT (haloEdge.getRed(), pixel (0).getRed() + 40) << "the halo reaches beyond the selected border";

    frame->mouseEnter (mouseAt (*frame, { 50, 50 }));
    EXPECT_GT (pixel (1).getBrightness(), plain.getBrightness()) << "hovered: a brighter border";

    frame->setEditMode (false);
    EXPECT_EQ (pixel (1), background) << "no border outside edit mode";
    EXPECT_EQ (pixel (0), background);
}
