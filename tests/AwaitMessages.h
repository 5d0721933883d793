#pragma once
#include "tests/TestSupport.h"

#include <functional>

namespace testsupport
{
/** Dispatches messages and window events until the condition holds, for at most that long. A
    costly condition (one that runs X tools) is checked less often, so that the message loop and
    the timers of the components under test keep running. */
inline bool await (const std::function<bool()>& condition, int timeoutMs = 5000, int checkEveryMs = 2)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        testsupport::runMessageLoop (checkEveryMs);
    }
    return true;
}
} // namespace testsupport
