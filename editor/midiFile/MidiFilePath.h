#pragma once
#include <juce_core/juce_core.h>

/** True for a path the MIDI file player takes: one ending in ".mid" or ".midi", in any case. */
inline bool isMidiFilePath (const juce::String& path)
{
    return path.endsWithIgnoreCase (".mid") || path.endsWithIgnoreCase (".midi");
}
