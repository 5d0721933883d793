#pragma once
#include <juce_core/juce_core.h>

/** One source of the audio bridge as the options panel lists it, copied by value: the editor
    builds the rows from the processor's state and hands them over. */
struct AudioSourceRow
{
    juce::String name;
    /** The bridge slot: 0 app audio, 1 desktop audio, 2 microphone / audio input. */
    juce::int32 source = 0;
    bool enabled = false;
    bool available = true;
    /** Linear, 0 to 1.5. */
    float gain = 1.0f;
    /** Bit i set: the source feeds record track i + 1 (bits 0 to 3). */
    juce::uint32 trackMask = 1;
    /** A take is running: the track buttons ignore clicks. */
    bool locked = false;
    bool hasMono = false;
    bool mono = false;
};
