#pragma once
#include <juce_events/juce_events.h>

#include <memory>

// Calls a function in a later round of the message loop: after the loop has waited for events
// again, not merely after the messages already queued (which run in the same round). Work that
// must not share a round with the events gathered for it goes here. Message thread only.
class NextLoopRound
{
public:
    explicit NextLoopRound (std::function<void()> functionToCall);
    ~NextLoopRound();

    /** Asks for one call in the next round; several requests before it make one call. */
    void trigger();

private:
    struct Wakeup;
    std::shared_ptr<Wakeup> wakeup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NextLoopRound)
};
