#pragma once
#include <juce_graphics/juce_graphics.h>

// The arithmetic of the program's desktop windows on a work area, as functions of rectangles: where
// each opens, and where it goes as the area changes.
namespace WindowGeometry
{
/** The window height that gives content of the window's width less the side border the ratio
    (width over height), with the title bar on top; never negative. */
int lockedWindowHeight (int windowWidth, int titleBarHeight, int sideBorder, double ratio);

/** Where the window goes to stay on the area: each axis is pulled inside the area, and a window
    larger than the area, or past its left or top edge, is pinned to that edge. */
juce::Point<int> positionOnScreen (juce::Rectangle<int> window, juce::Rectangle<int> area);

/** What a window needs to open at: the content's size, what the window adds around it (its own
    title bar and borders, as the window's size less the content's), the window manager's frame
    around the window, and the smallest content. */
struct Opening
{
    juce::Point<int> content;
    double ratio = 0.0;
    juce::Point<int> windowBorders;
    juce::BorderSize<int> frame;
    juce::Point<int> minimumContent;
};

/** The bounds of a window that opens at its content's size where the window, within its frame,
    fits the area, and at the largest size that fits (of the ratio when one is locked, never below
    the smallest content) where it does not; placed where it is, pulled onto the area with its
    frame. */
juce::Rectangle<int> openingBounds (juce::Rectangle<int> window, const Opening& opening, juce::Rectangle<int> area);

/** As openingBounds, with the window and its frame centred on the area. */
juce::Rectangle<int> centredOpeningBounds (const Opening& opening, juce::Rectangle<int> area);

/** Where a window goes as the area it is on changes: it stays where it is while, within its frame,
    it lies within the area; else it is fitted again as at its opening (openingBounds). */
juce::Rectangle<int> followingBounds (juce::Rectangle<int> window, const Opening& opening, juce::Rectangle<int> area);
} // namespace WindowGeometry
