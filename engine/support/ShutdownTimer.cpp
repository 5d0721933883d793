/*
 * Times a scope from constructor to destructor and logs it when slow.
 */
#include "engine/support/ShutdownTimer.h"
#include "engine/support/Log.h"

ShutdownTimer::ShutdownTimer (const char* nameToUse)
    : name (nameToUse), startMs (juce::Time::getMillisecondCounterHiRes()), waitNote ("the teardown: " + juce::String (nameToUse))
{
}

ShutdownTimer::~ShutdownTimer()
{
    const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - startMs;
    // waitNote is destroyed after this body, so the step stays named while the line is written.
    if (elapsedMs >= thresholdMs)
        logLine ("shutdown: " + juce::String (name) + " took " + juce::String (elapsedMs / 1000.0, 2) + " s");
}
