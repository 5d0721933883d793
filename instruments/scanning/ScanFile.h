#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

/** How much a scan looks at. Fast keeps the blacklist (adding the dead man's pedal's files to it)
    and skips VST3 bundles that hold no instrument; thorough clears the blacklist and the pedal
    and loads every file. */
enum class ScanMode
{
    fast = 0,
    thorough = 1
};

/** One plug-in file to load: a format of the instrument's format manager and the identifier that
    the format's search returned. */
struct ScanFile
{
    juce::AudioPluginFormat* format = nullptr;
    juce::String identifier;
};
