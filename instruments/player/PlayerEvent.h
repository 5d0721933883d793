#pragma once
#include <juce_core/juce_core.h>

// One channel message of a loaded MIDI file, as the player dispatches it.
struct PlayerEvent
{
    /** Seconds from the start of the file, never negative. */
    float time = 0.0f;
    /** Status and data bytes; those beyond the length are 0. */
    juce::uint8 bytes[3] {};
    /** 1 to 3. */
    juce::uint8 length = 0;
    /** The file's track number; tracks above 31 share 31. */
    juce::uint8 track = 0;
};
