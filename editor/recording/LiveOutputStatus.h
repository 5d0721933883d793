#pragma once
#include <juce_core/juce_core.h>

class LiveOutput;

/** The options page's line on the live output: its availability, the last start error, whether
    it runs, publishes and has a receiver, and the senders of the alpha mode (clamped 0 to 2).
    Message thread. */
juce::String describeLiveOutput (bool available, const juce::String& lastError, const LiveOutput* output, int alphaMode);
