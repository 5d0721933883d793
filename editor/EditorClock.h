#pragma once
#include <juce_core/juce_core.h>

#include <functional>

// The two clocks the editor reads: wall-clock time to notice stalls, and JUCE's monotonic
// millisecond counter for deadlines. Tests replace them. Message thread only.
struct EditorClock
{
    std::function<juce::int64()> wallClockMs = [] { return juce::Time::currentTimeMillis(); };
    std::function<juce::uint32()> millisecondCounter = [] { return juce::Time::getMillisecondCounter(); };
};
