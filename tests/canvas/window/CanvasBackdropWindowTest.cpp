/*
 * Runs the backdrop against a real window manager and X server, with xdotool acting as someone
 * outside the program who moves, minimises, restores and raises windows. Such changes come back as
 * events some time later, so the checks on them mostly poll through await() instead of reading
 * once. Both tests let the target settle before the backdrop is attached to it.
 */
#include "canvas/window/CanvasBackdrop.h"
#include "tests/TestSupport.h"
#include "tests/canvas/window/OwnDisplay.h"
#include "tests/canvas/window/TargetWindow.h"

#include <gtest/gtest.h>

using namespace owndisplay;

namespace
{
/** The native window's place on the display as xdotool reads it, "x,y wxh". */
juce::String geometryOnDisplay (const juce::Component& component)
{
    // xdotool prints lines such as "Position: 300,200 (screen: 0)" and "Geometry: 640x360"; the
    // cut at the bracket leaves "300,200". Without these lines the result is a lone space, which
    // equals no expected geometry.
    const auto lines = juce::StringArray::fromLines (runTool ({ "xdotool", "getwindowgeometry", windowIdOf (component) }));
    juce::String position, size;
    for (const auto& line : lines)
    {
        if (line.trim().startsWith ("Position:"))
            position = line.fromFirstOccurrenceOf ("Position:", false, false).upToFirstOccurrenceOf ("(", false, false).trim();
        if (line.trim().startsWith ("Geometry:"))
            size = line.fromFirstOccurrenceOf ("Geometry:", false, false).trim();
    }
    return position + " " + size;
}

juce::String geometryOf (juce::Rectangle<int> r)
{
    return juce::String (r.getX()) + "," + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + "x" + juce::String (r.getHeight());
}
} // namespace

TEST (CanvasBackdropWindow, FollowsItsTargetAndKeepsItsPlaceWhileTheTargetIsMinimised)
{
    if (! runsScenarioHere())
        return;

    TargetWindow window ({ 100, 120, 400, 300 });
    ASSERT_TRUE (window.awaitSettled());
    const auto id = windowIdOf (window);
    CanvasBackdrop backdrop;
    backdrop.setTarget (&window);
    EXPECT_TRUE (backdrop.isVisible());
    EXPECT_EQ (backdrop.getBounds(), window.getScreenBounds());

    const auto follows = [&] (juce::Rectangle<int> expected)
    {
        // The window is compared with the expected bounds too: a backdrop that matches a window
        // which never moved would prove nothing.
        return await ([&] { return window.getScreenBounds() == expected && backdrop.getBounds() == expected; });
    };

    // The program resizes its own window.
    window.setBounds (180, 160, 520, 340);
    EXPECT_TRUE (follows ({ 180, 160, 520, 340 })) << backdrop.getBounds().toString();

    // Someone else moves and resizes it.
    EXPECT_TRUE (runTool ({ "xdotool", "windowmove", "--sync", id, "300", "200" }).isEmpty());
    EXPECT_TRUE (follows ({ 300, 200, 520, 340 })) << backdrop.getBounds().toString();
    // Only the size changes here, so the position from the move above has to hold.
    runTool ({ "xdotool", "windowsize", "--sync", id, "640", "360" });
    EXPECT_TRUE (follows ({ 300, 200, 640, 360 })) << backdrop.getBounds().toString();
    // The bounds above are JUCE's own record; this asks the X server where the native window is,
    // which can lag behind.
    EXPECT_TRUE (await ([&] { return geometryOnDisplay (backdrop) == "300,200 640x360"; })) << geometryOnDisplay (backdrop);

    // Minimised, the window's new bounds are not the backdrop's business.
    runTool ({ "xdotool", "windowminimize", "--sync", id });
    // Wait until the peer knows it is minimised: a resize made before that would be an ordinary
    // one, which the backdrop follows.
    ASSERT_TRUE (await ([&] { return window.getPeer()->isMinimised(); }));
    window.setBounds (40, 50, 300, 200);
    testsupport::runMessageLoop (300); // three of the backdrop's ticks
    EXPECT_EQ (backdrop.getBounds(), juce::Rectangle<int> (300, 200, 640, 360));

    // Restored, it follows again.
    runTool ({ "xdotool", "windowmap", "--sync", id });
    // No fixed bounds here, as the window manager has a say in where the window returns. The
    // backdrop has to match whatever the window reports.
    EXPECT_TRUE (await ([&] { return ! window.getPeer()->isMinimised() && backdrop.getBounds() == window.getScreenBounds(); }))
        << backdrop.getBounds().toString() << " / " << window.getScreenBounds().toString();
    EXPECT_EQ (geometryOf (backdrop.getBounds()), geometryOf (window.getScreenBounds()));
}

TEST (CanvasBackdropWindow, IsPushedBackBehindItsTargetWithinASecond)
{
    if (! runsScenarioHere())
        return;

    TargetWindow window ({ 100, 120, 400, 300 });
    ASSERT_TRUE (window.awaitSettled());
    CanvasBackdrop backdrop;
    backdrop.setTarget (&window);
    // Stacking is compared between top-level windows: a window manager may put the target inside a
    // frame of its own, and then the frame is what takes a place in the order.
    const auto frame = topLevelWindowOf (window), own = topLevelWindowOf (backdrop);
    const auto behind = [&]
    {
        // True only when the target's frame is directly above the backdrop. In the order "frame,
        // own" the entry before own is the frame. In "own, frame" there is none before it, so
        // begin() is ruled out before the step back, as is end(), which means the backdrop is not
        // listed.
        const auto order = windowsFromTheTop();
        const auto place = std::find (order.begin(), order.end(), own);
        return place != order.begin() && place != order.end() && *(place - 1) == frame;
    };
    EXPECT_TRUE (await (behind, 5000, 100));

    // Raised by someone else over its target, it goes back on its next repair (once a second; the
    // wait allows for a loaded machine).
    runTool ({ "xdotool", "windowraise", windowIdOf (backdrop) });
    // Shows that the raise took effect; otherwise the last check could pass without any repair.
    ASSERT_FALSE (behind());
    EXPECT_TRUE (await (behind, 5000, 100));
}
