/*
 * Checks two calculations against tables of cases: the height that keeps a window's content at a
 * given ratio, and the position that brings a window back into an area.
 */
#include "editor/window/WindowGeometry.h"

#include <gtest/gtest.h>

TEST (WindowGeometry, TheLockedHeightLeavesTheTitleBarAndBordersOutOfTheRatio)
{
    // side is taken off the width once, not per edge, and titleBar is added after the division:
    // 1288 - 8 = 1280, 1280 / (16 / 9) = 720, 720 + 30 = 750.
    struct Case { int windowWidth; int titleBar; int side; double ratio; int expected; };
    const Case cases[] = {
        { 1288, 30, 8, 16.0 / 9.0, 750 },
        { 1108, 30, 8, 16.0 / 9.0, 649 },     // 618.75 rounds up
        { 1000, 0, 0, 4.0 / 3.0, 750 },
        { 4, 30, 8, 16.0 / 9.0, 31 },         // narrower than its borders: 1 px of content
        { 1288, -900, 8, 16.0 / 9.0, 0 },     // never negative
    };
    for (const auto& c : cases)
        EXPECT_EQ (WindowGeometry::lockedWindowHeight (c.windowWidth, c.titleBar, c.side, c.ratio), c.expected)
            << "width " << c.windowWidth << ", title bar " << c.titleBar;
}

TEST (WindowGeometry, AWindowComesBackOntoTheUserArea)
{
    const juce::Rectangle<int> area (0, 0, 1920, 1050);
    // Its left edge is not 0, so the limits must count from the area's own origin: x 1800 becomes
    // 1920.
    const juce::Rectangle<int> secondDisplay (1920, 0, 1280, 1024);
    // In the first area an 800 x 600 window can go no further than x 1920 - 800 = 1120 and y 1050
    // - 600 = 450. When the window is larger than the area, the left or top edge wins: 2000 wide
    // goes to x 0, not to 1920 - 2000 = -80.
    struct Case { const char* name; juce::Rectangle<int> window; juce::Rectangle<int> area; juce::Point<int> expected; };
    const Case cases[] = {
        { "inside", { 100, 100, 800, 600 }, area, { 100, 100 } },
        { "off the left", { -200, 100, 800, 600 }, area, { 0, 100 } },
        { "off the right", { 1500, 100, 800, 600 }, area, { 1120, 100 } },
        { "wider than the area", { 300, 100, 2000, 600 }, area, { 0, 100 } },
        { "wider and off the left", { -300, 100, 2000, 600 }, area, { 0, 100 } },
        { "above the top", { 100, -50, 800, 600 }, area, { 100, 0 } },
        { "below the bottom", { 100, 900, 800, 600 }, area, { 100, 450 } },
        { "taller than the area", { 100, 200, 800, 1200 }, area, { 100, 0 } },
        { "exactly the area", { 0, 0, 1920, 1050 }, area, { 0, 0 } },
        { "off the left of a second display", { 1800, 10, 800, 600 }, secondDisplay, { 1920, 10 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WindowGeometry::positionOnScreen (c.window, c.area), c.expected) << c.name;
}
