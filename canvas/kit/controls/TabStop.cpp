/*
 * Tells which key presses count and whether their target can be reached, for the stops here and
 * for controls that handle keys themselves.
 */
#include "canvas/kit/controls/TabStop.h"

bool isPressKey (const juce::KeyPress& key)
{
    return (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::spaceKey))
        && ! key.getModifiers().isAnyModifierKeyDown();
}

bool isUncovered (const juce::Component& control)
{
    auto* window = control.getTopLevelComponent();
    const auto* hit = window->getComponentAt (window->getLocalPoint (&control, control.getLocalBounds().getCentre()));
    // A TabStop lets the mouse through, so the hit is normally the control that holds it; a child
    // may also lie over the middle.
    return hit != nullptr && (hit == &control || hit->isParentOf (&control) || control.isParentOf (hit));
}

TabStop::TabStop (const juce::String& name)
    : juce::Component (name)
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
    setHasFocusOutline (true);
}

void TabStop::place (juce::Rectangle<int> partArea)
{
    setBounds (partArea);
    // A hidden stop is left out of the Tab order.
    setVisible (! partArea.isEmpty());
}

bool TabStop::keyPressed (const juce::KeyPress& key)
{
    // Comes first, so that a covered stop withholds its keys from onKey too.
    if (! isUncovered (*this))
        return false;
    if (isPressKey (key))
    {
        if (onPress)
            onPress();
        return true;
    }
    return onKey != nullptr && onKey (key);
}
