/*
 * Stops mouse clicks from giving keyboard focus to a component and its descendants, leaving out
 * text editors and everything inside them.
 */
#include "canvas/kit/controls/ClickFocus.h"

void takeNoFocusFromClicks (juce::Component& root)
{
    if (dynamic_cast<juce::TextEditor*> (&root) != nullptr)
        return;

    root.setMouseClickGrabsKeyboardFocus (false);
    if (root.getWantsKeyboardFocus())
        root.setHasFocusOutline (true);
    for (auto* child : root.getChildren())
        takeNoFocusFromClicks (*child);
}
