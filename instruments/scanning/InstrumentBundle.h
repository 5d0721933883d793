#pragma once
#include <juce_core/juce_core.h>

/** Whether a VST3 bundle may hold an instrument: true unless its module information
    ("Contents/Resources/moduleinfo.json", else "Contents/moduleinfo.json") names neither an
    "Instrument" nor a "Synth" category. A missing, empty or over 4 MiB file counts as an
    instrument, so that a fast scan never skips a bundle it cannot judge. Any thread. */
bool isInstrumentBundle (const juce::String& bundlePath);
