#pragma once
#include "tests/AwaitMessages.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/types.h>

// A virtual display of a test's own, with a small window manager (twm) that minimises windows,
// for tests of windows that follow other windows; framed, its windows get a title bar and a
// border, whose sizes twm does not report. The test's scenario runs in a child process of
// the test program connected to that display, so that the test process itself never connects to
// it and can end it safely; every process started for it is ended and reaped before the test
// ends. Usage, at the top of a test:
//     if (! OwnDisplay::runsScenarioHere ({ { "xmessage", "-title", "other", "hello" } }))
//         return;
//     ... the scenario, on the own display ...
namespace owndisplay
{
using testsupport::await;

enum class Frames
{
    none,
    titled
};

/** In the test process: starts the display (1280 x 800), the window manager and the clients,
    runs this test again in a child process on that display, checks its result, ends everything
    and returns false. In that child: parks the pointer in the bottom-right corner and returns
    true. */
bool runsScenarioHere (const std::vector<std::vector<std::string>>& clients = {}, Frames frames = Frames::none);

/** Runs an X tool (xdotool, xprop, xwininfo) on the display and returns its standard output, or
    an empty string when it failed or took more than ten seconds. */
juce::String runTool (const juce::StringArray& arguments);

/** Writes the root window's work areas and current desktop as a window manager with a panel
    does (none: the property goes). */
void writeDesktop (const juce::String& workAreas, const juce::String& currentDesktop);

/** The X window id of a component's native window. */
juce::String windowIdOf (const juce::Component& component);

/** Waits until the window manager manages the component's window (it has a WM_STATE). */
bool awaitManaged (const juce::Component& component);

/** The root window's children from the top down, as xwininfo lists them. */
std::vector<juce::int64> windowsFromTheTop();

/** The root window's child that holds the component's window: the window manager's frame around
    it, or the window itself. */
juce::int64 topLevelWindowOf (const juce::Component& component);

/** Where the component's native window is on the display, as xwininfo reads it; (-1, -1) when it
    cannot tell. */
juce::Point<int> placeOnDisplay (const juce::Component& component);
} // namespace owndisplay
