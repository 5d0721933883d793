#pragma once
#include <juce_graphics/juce_graphics.h>

// The arithmetic of the standalone window around the editor, as functions of rectangles.
namespace WindowGeometry
{
/** The window height that gives content of the window's width less the side border the ratio
    (width over height), with the title bar on top; never negative. */
int lockedWindowHeight (int windowWidth, int titleBarHeight, int sideBorder, double ratio);

/** Where the window goes to stay on the area: each axis is pulled inside the area, and a window
    larger than the area, or past its left or top edge, is pinned to that edge. */
juce::Point<int> positionOnScreen (juce::Rectangle<int> window, juce::Rectangle<int> area);
} // namespace WindowGeometry
