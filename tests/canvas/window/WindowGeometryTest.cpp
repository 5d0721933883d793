#include "canvas/window/WindowGeometry.h"

#include <gtest/gtest.h>

TEST (WindowGeometry, TheLockedHeightLeavesTheTitleBarAndBordersOutOfTheRatio)
{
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
    const juce::Rectangle<int> secondDisplay (1920, 0, 1280, 1024);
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

// A window opens at its layout's size where it fits the work area with the window manager's frame
// around it, and at the largest size that fits where it does not; the frame, with its title bar,
// comes onto the area.
TEST (WindowGeometry, AWindowOpensWithinTheWorkAreaWithItsFrame)
{
    const juce::BorderSize<int> noFrame, twmFrame (21, 2, 2, 2);
    const juce::Point<int> borders (8, 36), minimum (460, 300);
    const juce::Rectangle<int> laptop (0, 0, 1366, 768), small (0, 0, 1024, 600), belowAPanel (0, 30, 1280, 690);
    struct Case
    {
        const char* name;
        juce::Rectangle<int> window;
        juce::Point<int> content;
        double ratio;
        juce::BorderSize<int> frame;
        juce::Rectangle<int> area;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { "fits, stays", { 40, 30, 1108, 736 }, { 1100, 700 }, 0.0, noFrame, laptop, { 40, 30, 1108, 736 } },
        { "fits, pulled in", { 400, 100, 1108, 736 }, { 1100, 700 }, 0.0, noFrame, laptop, { 258, 32, 1108, 736 } },
        { "too tall, centred above the top", { 48, -61, 1273, 857 }, { 1265, 821 }, 0.0, noFrame, laptop, { 48, 0, 1273, 768 } },
        { "too tall, under a title bar", { 48, 0, 1273, 768 }, { 1265, 821 }, 0.0, twmFrame, laptop, { 48, 21, 1273, 745 } },
        { "too large both ways", { -123, -145, 1273, 857 }, { 1265, 821 }, 0.0, twmFrame, small, { 2, 21, 1020, 577 } },
        { "of the locked ratio", { 0, 0, 1608, 936 }, { 1600, 900 }, 16.0 / 9.0, noFrame, small, { 0, 0, 1011, 600 } },
        { "below a panel", { 0, 0, 1273, 857 }, { 1265, 821 }, 0.0, noFrame, belowAPanel, { 0, 30, 1273, 690 } },
        { "never below the smallest content", { 0, 0, 1108, 736 }, { 1100, 700 }, 0.0, noFrame, { 0, 0, 400, 250 }, { 0, 0, 468, 336 } },
        { "on a second screen", { 1500, 50, 1108, 776 }, { 1100, 740 }, 0.0, twmFrame, laptop.withX (1366), { 1500, 21, 1108, 745 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WindowGeometry::openingBounds (c.window, { c.content, c.ratio, borders, c.frame, minimum }, c.area).toString(),
                   c.expected.toString()) << c.name;
}

// A window opened centred: with the room kept for a frame no window manager has put round it yet,
// its frame centred on the area; at the largest size that fits where the area is small.
TEST (WindowGeometry, AWindowOpensCentredWithinTheWorkAreaWithItsFrame)
{
    const juce::BorderSize<int> frameRoom (40, 8, 8, 8);
    struct Case { const char* name; WindowGeometry::Opening opening; juce::Rectangle<int> area; juce::Rectangle<int> expected; };
    const Case cases[] = {
        { "fits", { { 820, 640 }, 0.0, {}, frameRoom, {} }, { 0, 0, 1920, 1040 }, { 550, 216, 820, 640 } },
        { "below a panel, too tall", { { 820, 640 }, 0.0, {}, frameRoom, {} }, { 0, 40, 1024, 560 }, { 102, 80, 820, 512 } },
        { "no frame, its borders", { { 645, 137 }, 0.0, { 16, 16 }, {}, {} }, { 0, 0, 1920, 1040 }, { 629, 443, 661, 153 } },
        { "never below the smallest content", { { 100, 50 }, 0.0, {}, frameRoom, { 200, 120 } }, { 0, 0, 150, 100 }, { 8, 40, 200, 120 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WindowGeometry::centredOpeningBounds (c.opening, c.area).toString(), c.expected.toString()) << c.name;
}

// As the work area changes, a window that still lies within it with its frame stays where the user
// put it, at the user's size; one that no longer does is fitted as at its opening: the opening's
// size, limited to the area, its frame pulled onto the area from where the window was.
TEST (WindowGeometry, AWindowThatStillFitsStaysAndOneThatNoLongerFitsIsFittedAsAtItsOpening)
{
    const juce::BorderSize<int> openbox (24, 1, 1, 1);
    const WindowGeometry::Opening options { { 820, 640 }, 0.0, {}, openbox, {} };
    const WindowGeometry::Opening locked { { 1600, 900 }, 16.0 / 9.0, { 2, 28 }, openbox, { 460, 300 } };
    const juce::Rectangle<int> large (0, 0, 1920, 1040), smallAboveAPanel (0, 0, 1024, 560), belowATallPanel (0, 120, 1024, 480);
    struct Case
    {
        const char* name;
        juce::Rectangle<int> window;
        const WindowGeometry::Opening& opening;
        juce::Rectangle<int> area;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { "still fits: stays", { 100, 30, 820, 500 }, options, smallAboveAPanel, { 100, 30, 820, 500 } },
        { "still fits at the user's larger size: stays", { 10, 30, 1000, 700 }, options, large, { 10, 30, 1000, 700 } },
        { "past the right and bottom edges", { 550, 220, 820, 640 }, options, smallAboveAPanel, { 203, 24, 820, 535 } },
        { "the window within, its title bar above the area", { 100, 130, 820, 300 }, options, belowATallPanel, { 100, 144, 820, 455 } },
        { "the frame's border past the left edge", { 0, 30, 820, 500 }, options, smallAboveAPanel, { 1, 24, 820, 535 } },
        { "the user's larger size no longer fits", { 100, 24, 1000, 700 }, options, smallAboveAPanel, { 100, 24, 820, 535 } },
        { "of the locked ratio", { 60, 40, 1602, 928 }, locked, smallAboveAPanel, { 60, 24, 903, 535 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WindowGeometry::followingBounds (c.window, c.opening, c.area).toString(), c.expected.toString()) << c.name;
}
