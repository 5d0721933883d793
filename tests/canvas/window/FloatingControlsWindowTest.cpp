/*
 * Takes one target window through a chain of focus, stacking, move and minimise changes on a
 * display of its own, and checks that the controls laid over it follow. An xmessage client serves
 * as the other program that takes the focus away. The steps depend on their order, since each
 * starts from the focus and visibility the last one left. The controls react with a delay, so the
 * test awaits the changes.
 */
#include "canvas/window/FloatingControls.h"
#include "canvas/window/WindowPresence.h"
#include "tests/TestSupport.h"
#include "tests/canvas/window/OwnDisplay.h"
#include "tests/canvas/window/TargetWindow.h"

#include <gtest/gtest.h>

using namespace owndisplay;

TEST (FloatingControlsWindow, ShowOnlyWhileThisProgramIsInFrontAndStopWhenTheTargetIsMinimised)
{
    if (! runsScenarioHere ({ { "xmessage", "-title", "another program", "-geometry", "+900+600", "Another program" } }))
        return;

    TargetWindow window ({ 100, 120, 600, 400 });
    ASSERT_TRUE (window.awaitSettled());
    const auto id = windowIdOf (window);
    // The client is started without waiting for its window, so the search blocks until that
    // exists. It prints one id a line, and the first is kept.
    const auto other = runTool ({ "xdotool", "search", "--sync", "--name", "^another program$" }).trim().upToFirstOccurrenceOf ("\n", false, false);
    ASSERT_TRUE (other.isNotEmpty());

    // A program that never had the focus is not in front.
    EXPECT_FALSE (isThisProcessInFront());
    FloatingControls controls;
    const juce::Rectangle<int> area (0, 40, 600, 360);
    controls.showFor (&window, area);
    // On the screen the area begins at y = 120 + 40 = 160 and ends at x = 100 + 600 = 700. The
    // controls sit 12 px in from its right edge and 8 px below its top: 700 - 12 - 28 = 660 and
    // 160 + 8 = 168.
    EXPECT_EQ (controls.getBounds(), juce::Rectangle<int> (660, 168, 28, 28));
    EXPECT_FALSE (controls.isVisible());

    const auto focus = [&] (const juce::String& windowId)
    {
        EXPECT_TRUE (runTool ({ "xdotool", "windowfocus", "--sync", windowId }).isEmpty());
    };
    focus (id);
    EXPECT_TRUE (await ([&] { return controls.isVisible(); }));
    EXPECT_TRUE (isThisProcessInFront());
    const auto geometry = runTool ({ "xdotool", "getwindowgeometry", windowIdOf (controls) });
    EXPECT_TRUE (geometry.contains ("Position: 660,168") && geometry.contains ("Geometry: 28x28")) << geometry;

    focus (other);
    EXPECT_TRUE (await ([&] { return ! controls.isVisible(); }));
    EXPECT_FALSE (isThisProcessInFront());
    focus (id);
    EXPECT_TRUE (await ([&] { return controls.isVisible(); }));

    // Always on top: the target's window raised over them, they come back above it.
    const auto frame = topLevelWindowOf (window), own = topLevelWindowOf (controls);
    const auto above = [&]
    {
        const auto order = windowsFromTheTop();
        return std::find (order.begin(), order.end(), own) < std::find (order.begin(), order.end(), frame);
    };
    EXPECT_TRUE (above());
    runTool ({ "xdotool", "windowraise", id });
    EXPECT_TRUE (await (above, 5000, 100));

    // They follow the area while they are shown.
    window.setTopLeftPosition (200, 150);
    EXPECT_TRUE (await ([&] { return controls.getBounds() == juce::Rectangle<int> (760, 198, 28, 28); })) << controls.getBounds().toString();

    // Minimised: hidden, and their timer stops, so that they stay hidden after the window returns.
    runTool ({ "xdotool", "windowminimize", "--sync", id });
    EXPECT_TRUE (await ([&] { return ! controls.isVisible(); }));
    runTool ({ "xdotool", "windowmap", "--sync", id });
    focus (id);
    // Both must hold before the check below, or the controls could be hidden for want of focus and
    // not because their timer stopped.
    ASSERT_TRUE (await ([&] { return isThisProcessInFront() && ! window.getPeer()->isMinimised(); }));
    testsupport::runMessageLoop (300); // about nine ticks, were the timer running
    EXPECT_FALSE (controls.isVisible());

    controls.showFor (&window, area);
    EXPECT_TRUE (controls.isVisible());
}
