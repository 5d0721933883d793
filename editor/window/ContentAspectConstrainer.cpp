#include "editor/window/ContentAspectConstrainer.h"

namespace
{
/** A border counts only while it is positive and less than a third of the size it is part of. */
int countedBorder (int border, int size)
{
    return border > 0 && border * 3 < size ? border : 0;
}

/** The rectangle without its top and left borders, at least 1 x 1. */
juce::Rectangle<int> contentOf (juce::Rectangle<int> r, int top, int side)
{
    return { r.getX() + side, r.getY() + top, juce::jmax (r.getWidth() - side, 1), juce::jmax (r.getHeight() - top, 1) };
}
} // namespace

void ContentAspectConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                            const juce::Rectangle<int>& limits, bool isStretchingTop,
                                            bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    const auto top = countedBorder (titleBarHeight, bounds.getHeight());
    const auto side = countedBorder (sideBorder, bounds.getWidth());

    // The title bar sits above the content and the border is taken at its left, so the base
    // class keeps the content's undragged edges, and with them the window's.
    auto content = contentOf (bounds, top, side);
    ComponentBoundsConstrainer::checkBounds (content, contentOf (previousBounds, top, side), contentOf (limits, top, side),
                                             isStretchingTop, isStretchingLeft, isStretchingBottom, isStretchingRight);
    bounds = { content.getX() - side, content.getY() - top, content.getWidth() + side, content.getHeight() + top };
}
