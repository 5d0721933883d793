// X11's declarations, to write a window's limits as JUCE does (this file compiles alone).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
// Before X11's macros, which name some of its words.
#include <gtest/gtest.h>

#include "canvas/window/QueuedWindowEvents.h"
#include "canvas/window/WindowPlacement.h"
#include "tests/TestSupport.h"
#include "tests/canvas/window/OwnDisplay.h"
#include "tests/canvas/window/TargetWindow.h"

using namespace owndisplay;

namespace
{
/** A window with the window manager's title bar, as the Options window has, resizable as that is
    or not. */
struct TitledWindow : public juce::DocumentWindow
{
    explicit TitledWindow (juce::Rectangle<int> screenBounds, bool resizable = false, bool shown = true)
        : juce::DocumentWindow ("Sonolume titled", juce::Colours::darkslategrey, juce::DocumentWindow::closeButton, true)
    {
        setUsingNativeTitleBar (true);
        setResizable (resizable, false);
        setBounds (screenBounds);
        setVisible (shown);
    }

    void closeButtonPressed() override {}
};

::testing::AssertionResult landsAt (const juce::Component& window, juce::Point<int> expected)
{
    if (await ([&] { return placeOnDisplay (window) == expected; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << placeOnDisplay (window).toString() << ", not " << expected.toString();
}
} // namespace

// twm frames each window with a title bar and reports no frame sizes: without the program's own
// placement, each window landed a title lower than asked as it first showed and at every move.
TEST (WindowPlacement, AWindowLandsWhereItIsPutUnderAWindowManagerThatReportsNoFrame)
{
    if (! runsScenarioHere ({}, Frames::titled))
        return;

    placeWindowsByTheirClientPosition();
    TargetWindow window ({ 100, 120, 400, 300 });
    ASSERT_TRUE (window.awaitSettled());
    EXPECT_TRUE (landsAt (window, { 100, 120 }));
    ASSERT_NE (topLevelWindowOf (window), windowIdOf (window).getLargeIntValue()) << "twm put no frame around the window";

    // Moved and resized again and again, as a drag of its title or a resize does.
    for (int step = 1; step <= 5; ++step)
    {
        window.setBounds (100 + 20 * step, 120 + 10 * step, 400 + step, 300);
        EXPECT_TRUE (landsAt (window, { 100 + 20 * step, 120 + 10 * step })) << "step " << step;
    }
    EXPECT_EQ (window.getScreenPosition(), juce::Point<int> (200, 170));
}

// A window manager that reports the frame has JUCE take it off the position it asks for; the
// program's placement, which keeps the client where it is put, gives it back. twm reports nothing:
// the report is written here as such a window manager writes it.
TEST (WindowPlacement, AWindowWithTheWindowManagersTitleLandsWhereItIsPutWhenTheFrameIsReported)
{
    if (! runsScenarioHere ({}, Frames::titled))
        return;

    placeWindowsByTheirClientPosition();
    TitledWindow window ({ 300, 200, 500, 300 });
    ASSERT_TRUE (awaitManaged (window));
    EXPECT_TRUE (landsAt (window, { 300, 200 }));

    ASSERT_TRUE (runTool ({ "xprop", "-id", windowIdOf (window), "-f", "_NET_FRAME_EXTENTS", "32c", "-set",
                            "_NET_FRAME_EXTENTS", "2, 2, 21, 2" }).isEmpty());
    // JUCE reads the report as the window is next placed.
    ASSERT_TRUE (await ([&]
    {
        window.setBounds (window.getBounds().withWidth (window.getWidth() == 500 ? 501 : 500));
        const auto frame = window.getPeer()->getFrameSizeIfPresent();
        return frame && frame->getTop() == 21;
    }));

    window.setBounds (360, 240, 500, 300);
    EXPECT_TRUE (landsAt (window, { 360, 240 }));
    window.setTopLeftPosition (420, 260);
    EXPECT_TRUE (landsAt (window, { 420, 260 }));
}

// JUCE writes a resizable titled window's size limits alone each time it hears that the window was
// configured, which dropped the place the window had asked for: a window manager that took the
// window only after that (openbox on a busy machine) placed it itself, at 0,0.
TEST (WindowPlacement, AWindowsSizeHintsKeepTheChosenPlaceWhateverJuceWritesLast)
{
    if (! runsScenarioHere ({}, Frames::titled))
        return;

    placeWindowsByTheirClientPosition();
    TitledWindow window ({ 300, 200, 500, 300 }, true);
    ASSERT_TRUE (awaitManaged (window));
    auto* windowSystem = juce::XWindowSystem::getInstance();
    windowSystem->updateConstraints ((::Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle());
    juce::X11Symbols::getInstance()->xFlush (windowSystem->getDisplay());

    const auto hints = runTool ({ "xprop", "-id", windowIdOf (window), "WM_NORMAL_HINTS" });
    EXPECT_TRUE (hints.contains ("program specified minimum size")) << hints;
    EXPECT_TRUE (hints.contains ("user specified location: 300, 200")) << hints;
}

// A window manager takes a new window into a frame of its own before it places that frame and
// shows it: a busy one (openbox) still had the frame at the screen's corner as JUCE heard the
// window configured, and JUCE took the corner for the window's place and put it there (the Options
// window at 0,0, its title bar off the screen). Framed here as such a window manager does, and
// held there.
TEST (WindowPlacement, AWindowKeepsItsPlaceWhileAWindowManagerTakesItIntoAFrameNotYetPlaced)
{
    if (! runsScenarioHere ({}, Frames::titled))
        return;

    placeWindowsByTheirClientPosition();
    // On the desktop, not yet shown: no window manager has taken it.
    juce::DocumentWindow window ("Sonolume titled", juce::Colours::darkslategrey, juce::DocumentWindow::closeButton, false);
    window.setUsingNativeTitleBar (true);
    window.setResizable (true, false);
    window.setBounds (300, 200, 500, 300);
    window.addToDesktop();
    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* display = windowSystem->getDisplay();
    auto& x11 = *juce::X11Symbols::getInstance();
    const auto client = (::Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();
    const auto root = x11.xDefaultRootWindow (display);
    ::Window frame = 0;
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        frame = x11.xCreateWindow (display, root, 0, 0, 520, 330, 0, CopyFromParent, InputOutput, nullptr, 0, nullptr);
        x11.xReparentWindow (display, client, frame, 0, 0);
    }
    // As the window manager sets the window up in its frame (again, where a move JUCE had still to
    // send came after): JUCE hears it configured, and reads its place with its size.
    EXPECT_TRUE (await ([&]
    {
        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            ::Window unused = 0;
            int x = 0, y = 0;
            unsigned int width = 0, height = 0, edge = 0, depth = 0;
            if (x11.xGetGeometry (display, client, &unused, &x, &y, &width, &height, &edge, &depth) != 0 && (x != 0 || y != 0 || width != 501))
            {
                x11.xMoveResizeWindow (display, client, 0, 0, 501, 300);
                x11.xFlush (display);
            }
        }
        // Another call that waited for the server's answer may have left the events in Xlib's queue.
        wakeForQueuedWindowEvents (window);
        return window.getWidth() == 501;
    }));
    EXPECT_EQ (window.getScreenPosition(), juce::Point<int> (300, 200));

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    x11.xReparentWindow (display, client, root, 300, 200);
    x11.xDestroyWindow (display, frame);
    x11.xSync (display, False);
}
