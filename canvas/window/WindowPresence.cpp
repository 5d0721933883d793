/*
 * Answers from JUCE's current state whether a component can be seen, judging a child by its parent
 * alone, and whether this process is in front.
 */
#include "canvas/window/WindowPresence.h"

bool isOnScreen (const juce::Component& component)
{
    if (const auto* parent = component.getParentComponent())
        return parent->isShowing();
    if (! component.isOnDesktop())
        return false;
    const auto* peer = component.getPeer();
    return peer != nullptr && ! peer->isMinimised();
}

bool isThisProcessInFront()
{
    return juce::Process::isForegroundProcess();
}
