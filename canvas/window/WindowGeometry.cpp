/*
 * Sizes and places windows with plain integer rectangles, holding no state. An opening first gets
 * its size: the content is limited to the room that the frame and the window's own borders leave,
 * raised to its minimum, and given the borders back. The window is then placed by its frame, so
 * that the frame's edges, not the window's, are kept on the area.
 */
#include "canvas/window/WindowGeometry.h"

namespace
{
int placeOnAxis (int start, int length, int areaStart, int areaLength)
{
    // On an area from 0 to 1920, a length of 400 starting at 1800 moves back to 1520.
    if (length <= areaLength && start >= areaStart)
        return juce::jmin (start, areaStart + areaLength - length);
    return areaStart;
}

/** The content's size limited to the room, of the ratio when one is locked. */
juce::Point<int> limitContent (juce::Point<int> content, juce::Point<int> room, double ratio)
{
    if (content.x <= room.x && content.y <= room.y)
        return content;
    if (ratio <= 0.0)
        return { juce::jmin (content.x, room.x), juce::jmin (content.y, room.y) };

    // Width is bound by the room's height too. Content of 1600 x 800 at ratio 2 in a room of 1000
    // x 600 gets min (1600, 1000, 1200) = 1000, then a height of 500.
    const auto width = juce::jmin (content.x, room.x, juce::roundToInt (room.y * ratio));
    // Rounding the width up can make the height come out past the room, hence the second limit.
    return { width, juce::jmin (juce::roundToInt (width / ratio), room.y) };
}

/** The window's size as it opens on the area. */
juce::Point<int> openingSize (const WindowGeometry::Opening& opening, juce::Rectangle<int> area)
{
    const auto& frame = opening.frame;
    const juce::Point<int> room (area.getWidth() - frame.getLeftAndRight() - opening.windowBorders.x,
                                 area.getHeight() - frame.getTopAndBottom() - opening.windowBorders.y);
    const auto content = limitContent (opening.content, room, opening.ratio);
    // The minimum is applied last and so wins over the room and the ratio: the window may then be
    // larger than the area, and is pinned to its left or top edge.
    return juce::Point<int> (juce::jmax (content.x, opening.minimumContent.x), juce::jmax (content.y, opening.minimumContent.y))
           + opening.windowBorders;
}

/** The window, its frame pulled onto the area. */
juce::Rectangle<int> pullOntoArea (juce::Rectangle<int> window, const juce::BorderSize<int>& frame, juce::Rectangle<int> area)
{
    const auto framePosition = WindowGeometry::positionOnScreen (frame.addedTo (window), area);
    // The position found is the frame's corner; the window lies inside it by the left and top
    // borders.
    return window.withPosition (framePosition.x + frame.getLeft(), framePosition.y + frame.getTop());
}
} // namespace

namespace WindowGeometry
{
int lockedWindowHeight (int windowWidth, int titleBarHeight, int sideBorder, double ratio)
{
    const auto contentWidth = juce::jmax (windowWidth - sideBorder, 1);
    return juce::jmax (titleBarHeight + juce::roundToInt (contentWidth / ratio), 0);
}

juce::Point<int> positionOnScreen (juce::Rectangle<int> window, juce::Rectangle<int> area)
{
    return { placeOnAxis (window.getX(), window.getWidth(), area.getX(), area.getWidth()),
             placeOnAxis (window.getY(), window.getHeight(), area.getY(), area.getHeight()) };
}

juce::Rectangle<int> openingBounds (juce::Rectangle<int> window, const Opening& opening, juce::Rectangle<int> area)
{
    const auto size = openingSize (opening, area);
    return pullOntoArea (window.withSize (size.x, size.y), opening.frame, area);
}

juce::Rectangle<int> centredOpeningBounds (const Opening& opening, juce::Rectangle<int> area)
{
    const auto size = openingSize (opening, area);
    const auto& frame = opening.frame;
    const auto framed = area.withSizeKeepingCentre (size.x + frame.getLeftAndRight(), size.y + frame.getTopAndBottom());
    // A frame larger than the area would be centred with its title bar past the top edge, so it is
    // still pulled on.
    return pullOntoArea (frame.subtractedFrom (framed), frame, area);
}

juce::Rectangle<int> followingBounds (juce::Rectangle<int> window, const Opening& opening, juce::Rectangle<int> area)
{
    if (area.contains (opening.frame.addedTo (window)))
        return window;
    return openingBounds (window, opening, area);
}
} // namespace WindowGeometry
