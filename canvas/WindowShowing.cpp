/*
 * Decides from component visibility first, walking up to the top-level parent, and asks the window
 * system only when no fresh answer is kept for that window and peer.
 */
#include "canvas/WindowShowing.h"

bool WindowShowing::shows (const juce::Component& component)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* window = &component;
    for (; window->getParentComponent() != nullptr; window = window->getParentComponent())
        if (! window->isVisible())
            return false;

    const auto* peer = window->getPeer();
    if (! window->isVisible() || peer == nullptr)
        return false;

    // windows that went away, or whose answer is out of date, are asked again
    const auto time = now();
    // Unsigned subtraction keeps the age right when the millisecond counter wraps round; an answer
    // aged exactly 250 ms is already dropped.
    answers.erase (std::remove_if (answers.begin(), answers.end(), [time] (const Answer& answer)
                                   { return answer.window == nullptr || time - answer.askedAt >= keptFor; }),
                   answers.end());
    for (const auto& answer : answers)
        if (answer.window == window && answer.peer == peer)
            return ! answer.minimised;

    const auto minimised = isMinimised (*peer);
    answers.push_back ({ const_cast<juce::Component*> (window), peer, minimised, time });
    return ! minimised;
}
