#pragma once
#include <juce_core/juce_core.h>

#include <functional>

// The clocks the editor reads: wall-clock time to notice stalls, JUCE's monotonic millisecond
// counter for deadlines, and its high-resolution counter to time slow actions. Tests replace
// them. Message thread only.
struct EditorClock
{
    std::function<juce::int64()> wallClockMs = [] { return juce::Time::currentTimeMillis(); };
    std::function<juce::uint32()> millisecondCounter = [] { return juce::Time::getMillisecondCounter(); };
    std::function<double()> highResolutionMs = [] { return juce::Time::getMillisecondCounterHiRes(); };
};
