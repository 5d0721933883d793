#include "canvas/window/PointerFocus.h"
#include "tests/TestSupport.h"
#include "tests/canvas/window/OwnDisplay.h"
#include "tests/canvas/window/TargetWindow.h"

#include <gtest/gtest.h>

using namespace owndisplay;

namespace
{
juce::String menuWindow()
{
    return runTool ({ "xdotool", "search", "--onlyvisible", "--name", "^menu$" }).trim();
}
} // namespace

// twm gives the focus to the pointer's window as the pointer leaves the window it framed for the
// menu, which it does not frame: the menu used to close as the pointer reached it.
TEST (PointerFocus, AMenuStaysOpenAsThePointerMovesOntoItUnderAWindowManagerWhoseFocusFollowsThePointer)
{
    if (! runsScenarioHere ({}, Frames::titled))
        return;

    answerFocusWithThePointersWindow();
    TargetWindow window ({ 100, 100, 600, 400 });
    ASSERT_TRUE (window.awaitSettled());
    // The focus follows the pointer into the window; JUCE learns of it with the next motion.
    runTool ({ "xdotool", "mousemove", "--sync", "400", "300" });
    ASSERT_TRUE (await ([&]
    {
        runTool ({ "xdotool", "mousemove_relative", "--", "1", "0" });
        return juce::Process::isForegroundProcess() && window.getPeer()->isFocused();
    }, 5000, 100));

    juce::PopupMenu menu;
    for (const auto* item : { "Meter Layout", "Mobile Layout", "Teaching Layout", "Wide Layout" })
        menu.addItem (item, [] {});
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 600, 140, 1, 1 }));
    ASSERT_TRUE (await ([&] { return menuWindow().isNotEmpty(); }, 5000, 50));
    testsupport::runMessageLoop (300); // the menu's checks see the window hold the focus

    // Onto the third item, beside the window: the pointer leaves the window's frame.
    const auto place = runTool ({ "xdotool", "getwindowgeometry", menuWindow() });
    runTool ({ "xdotool", "mousemove", "--window", menuWindow(), "40", "50" });
    testsupport::runMessageLoop (600);
    EXPECT_TRUE (menuWindow().isNotEmpty()) << "the menu at " << place << " closed";
    juce::PopupMenu::dismissAllActiveMenus();
}
