#include "canvas/window/DesktopFollowing.h"
#include "canvas/window/WindowFrame.h"
#include "canvas/window/WindowPlacement.h"
#include "engine/support/Log.h"
#include "tests/canvas/window/OwnDisplay.h"
#include "tests/canvas/window/TargetWindow.h"

using namespace owndisplay;

namespace
{
// A window of the program that follows the desktop, opening at 400 x 300.
struct FollowingWindow : public TargetWindow
{
    FollowingWindow (const juce::String& name, juce::Rectangle<int> screenBounds) : TargetWindow (screenBounds), follower (*this, name)
    {
        follower.opening = [] (juce::Rectangle<int>) { return WindowGeometry::Opening { { 400, 300 }, 0.0, {}, {}, {} }; };
    }

    DesktopFollowing::Follower follower;
};

bool logged (const juce::String& line)
{
    return testsupport::readLog().contains (line);
}
} // namespace

// twm frames each window with a title bar; here the root window's work area is written as a window
// manager writes it as a panel at the top grows over half a title bar and the screen's height left
// is 700.
TEST (DesktopFollowing, AWindowThatNoLongerFitsTheWorkAreaIsFittedAsAtItsOpeningAndOneThatStillFitsStays)
{
    if (! runsScenarioHere ({}, Frames::titled))
        return;

    ensureLogging();
    placeWindowsByTheirClientPosition();
    writeDesktop ("0, 0, 1280, 800", "0");
    FollowingWindow staying ("staying", { 100, 300, 300, 200 }), pastTheBottom ("past the bottom", { 900, 540, 300, 200 }),
        titleUnderThePanel ("title under the panel", { 600, 60, 300, 200 }), shownSmaller ("shown smaller", { 200, 320, 300, 150 });
    shownSmaller.follower.wantsFitting = [] { return true; };
    for (auto* window : { &staying, &pastTheBottom, &titleUnderThePanel, &shownSmaller })
        ASSERT_TRUE (window->awaitSettled());
    const auto frame = findWindowFrame (staying);
    ASSERT_TRUE (frame.has_value() && frame->getTop() > 10) << "twm put no title bar round the windows";
    const auto stayingAt = staying.getBounds(), underThePanelAt = titleUnderThePanel.getBounds(), shownSmallerAt = shownSmaller.getBounds();

    // The first read of the desktop, as the windows opened, only recorded it: a change that moves
    // no window shows it read.
    writeDesktop ("0, 0, 1280, 790", "0");
    ASSERT_TRUE (await ([&] { return logged ("Screen changed: work area 0 0 1280 790, staying stays at " + stayingAt.toString() + "."); }, 5000, 50));

    const auto panel = underThePanelAt.getY() - frame->getTop() / 2;
    const juce::Rectangle<int> area (0, panel, 1280, 700 - panel);
    writeDesktop ("0, " + juce::String (panel) + ", 1280, " + juce::String (700 - panel), "0");
    const auto changed = "Screen changed: work area " + area.toString();
    ASSERT_TRUE (await ([&] { return logged (changed + ", shown smaller "); }, 5000, 50));
    EXPECT_EQ (staying.getBounds().toString(), stayingAt.toString());
    // Each at its opening's size, its frame pulled onto the area from where the window was.
    EXPECT_EQ (pastTheBottom.getBounds().toString(),
               juce::Rectangle<int> (1280 - frame->getRight() - 400, 700 - frame->getBottom() - 300, 400, 300).toString());
    EXPECT_EQ (titleUnderThePanel.getBounds().toString(),
               juce::Rectangle<int> (underThePanelAt.getX(), panel + frame->getTop(), 400, 300).toString());
    EXPECT_EQ (shownSmaller.getBounds().toString(), shownSmallerAt.withSize (400, 300).toString()) << "one that asks is fitted though it fits";
    EXPECT_TRUE (logged (changed + ", past the bottom fitted again from 900 540 300 200 to "));
}
