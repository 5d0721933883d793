#pragma once
#include "tests/TestSupport.h"

#include <functional>

namespace canvastest
{
/** Dispatches messages and window events until the condition holds, for at most that long. */
inline bool await (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        testsupport::runMessageLoop (2);
    }
    return true;
}
} // namespace canvastest
