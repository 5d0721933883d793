#include "canvas/window/WindowStacking.h"
#include "tests/TestSupport.h"
#include "tests/canvas/window/OwnDisplay.h"
#include "tests/canvas/window/TargetWindow.h"

#include <gtest/gtest.h>

using namespace owndisplay;

namespace
{
/** Whether a's window lies above b's among the display's top-level windows. */
bool liesAbove (const juce::Component& a, const juce::Component& b)
{
    const auto order = windowsFromTheTop();
    const auto placeOf = [&] (const juce::Component& c) { return std::find (order.begin(), order.end(), topLevelWindowOf (c)); };
    return placeOf (a) < placeOf (b) && placeOf (b) != order.end();
}
} // namespace

// A prompt in the main window must not open under the Options window; what floats over
// everything (a pop-up, the way out of focus mode) keeps floating over it.
TEST (WindowStacking, AWindowBroughtAboveTheProgramsOthersLeavesTheTemporaryOnesAboveIt)
{
    if (! runsScenarioHere ({}, Frames::titled))
        return;

    TargetWindow main ({ 100, 100, 600, 400 }), options ({ 250, 180, 400, 300 });
    ASSERT_TRUE (main.awaitSettled() && options.awaitSettled());
    runTool ({ "xdotool", "windowraise", windowIdOf (options) });
    ASSERT_TRUE (await ([&] { return liesAbove (options, main); }, 5000, 100));
    juce::Component floating;
    floating.setBounds (600, 120, 28, 28);
    floating.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    floating.setVisible (true);
    ASSERT_TRUE (await ([&] { return liesAbove (floating, options); }, 5000, 100));

    bringAboveOwnWindows (main);
    EXPECT_TRUE (await ([&] { return liesAbove (main, options); }, 5000, 100));
    EXPECT_TRUE (liesAbove (floating, main));

    // Already above them all, it stays where it is.
    bringAboveOwnWindows (main);
    testsupport::runMessageLoop (300);
    EXPECT_TRUE (liesAbove (main, options) && liesAbove (floating, main));
}
