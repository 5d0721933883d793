/*
 * Computes window heights and positions from plain numbers, without touching a window.
 */
#include "editor/window/WindowGeometry.h"

namespace
{
int placeOnAxis (int start, int length, int areaStart, int areaLength)
{
    // On an area from 0 to 1920, a window 800 long at 1500 moves back to 1120; one at -50 goes to
    // 0.
    if (length <= areaLength && start >= areaStart)
        return juce::jmin (start, areaStart + areaLength - length);
    return areaStart;
}
} // namespace

namespace WindowGeometry
{
int lockedWindowHeight (int windowWidth, int titleBarHeight, int sideBorder, double ratio)
{
    // The ratio divides, so it must be above zero: width 1010, side border 10, title bar 30 and
    // ratio 2 give 530.
    const auto contentWidth = juce::jmax (windowWidth - sideBorder, 1);
    return juce::jmax (titleBarHeight + juce::roundToInt (contentWidth / ratio), 0);
}

juce::Point<int> positionOnScreen (juce::Rectangle<int> window, juce::Rectangle<int> area)
{
    return { placeOnAxis (window.getX(), window.getWidth(), area.getX(), area.getWidth()),
             placeOnAxis (window.getY(), window.getHeight(), area.getY(), area.getHeight()) };
}
} // namespace WindowGeometry
