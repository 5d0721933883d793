/*
 * Checks where the floating controls place themselves on the screen and what their button does.
 * The placement test takes one object through showFor(), reposition() and hide(), so each step
 * starts from the state the last one left. The button test needs no window, as it calls the click
 * handler directly.
 */
#include "canvas/window/FloatingControls.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/canvas/window/OwnDisplay.h"
#include "tests/canvas/window/TargetWindow.h"

#include <gtest/gtest.h>

namespace
{
juce::Button& buttonOf (FloatingControls& controls)
{
    auto* button = dynamic_cast<juce::Button*> (controls.getChildComponent (0));
    EXPECT_NE (button, nullptr);
    return *button;
}
} // namespace

TEST (FloatingControls, SitInTheTopRightCornerOfTheAreaAndKeepTheirPlaceForAnEmptyArea)
{
    testsupport::prepareDisplayForWindows();
    TargetWindow window ({ 100, 120, 600, 400 });
    FloatingControls controls;
    EXPECT_FALSE (controls.isVisible());

    struct Case { juce::Rectangle<int> area; juce::Rectangle<int> expected; };
    // Expected x is the area's right edge on the screen less 12 and the width of 28, y is its top
    // plus 8. First row: 100 + 0 + 600 - 12 - 28 = 660 and 120 + 40 + 8 = 168. The empty areas
    // expect the second row's place, so the order of the rows matters.
    const Case cases[] = {
        { { 0, 40, 600, 360 }, { 660, 168, 28, 28 } },
        { { 10, 0, 300, 200 }, { 370, 128, 28, 28 } },
        { { 10, 0, 0, 200 }, { 370, 128, 28, 28 } },   // empty: where it was
        { { 10, 0, 300, -5 }, { 370, 128, 28, 28 } },
        { { -50, -20, 30, 30 }, { 40, 108, 28, 28 } }, // beyond the target's own edges
    };
    for (const auto& c : cases)
    {
        controls.showFor (&window, c.area);
        EXPECT_EQ (controls.getBounds(), c.expected) << "area " << c.area.toString();
        EXPECT_EQ (buttonOf (controls).getBounds(), controls.getLocalBounds());
    }

    window.setTopLeftPosition (200, 220);
    // Works from the target and area of the last showFor(): 200 - 50 + 30 - 12 - 28 = 140 and 220
    // - 20 + 8 = 208.
    controls.reposition();
    EXPECT_EQ (controls.getBounds(), juce::Rectangle<int> (140, 208, 28, 28));
    controls.hide();
    EXPECT_FALSE (controls.isVisible());
}

TEST (FloatingControls, TheButtonLeavesFocusModeOnlyThroughItsCallback)
{
    testsupport::prepareDisplayForWindows();
    FloatingControls controls;
    auto& button = buttonOf (controls);
    EXPECT_EQ (button.getTooltip(), "Leave focus mode");

    const auto click = [&]
    {
        ASSERT_TRUE (button.onClick != nullptr);
        button.onClick();
    };
    click(); // nothing to call: nothing happens

    int leaves = 0;
    // Set after the button got its handler, so the handler has to look up onLeave at the click.
    controls.onLeave = [&] { ++leaves; };
    click();
    click();
    EXPECT_EQ (leaves, 2);
}
