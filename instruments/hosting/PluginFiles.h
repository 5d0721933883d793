#pragma once
#include <juce_core/juce_core.h>

// The hosted-instrument files in the data folder that every program and plug-in instance on the
// machine shares: the plug-in list, the dead man's pedal of scans and the loading marker of
// plug-in creation. Each path function creates the data folder when it is missing. Message
// thread, except where a scan's own lock guards the pedal.

juce::File pluginListFile();
juce::File deadMansPedalFile();
juce::File loadingMarkerFile();

//==============================================================================
// The loading marker holds the name of the plug-in being created, so that a creation that takes
// the process down blocks that plug-in once at its next load.

/** Writes the name, UTF-8 without a byte-order mark, through a hidden temporary file. */
void writeLoadingMarker (const juce::String& pluginName);

/** Whether the marker exists as a file, and the name it holds, trimmed of white space. */
bool readLoadingMarker (juce::String& pluginName);

void deleteLoadingMarker();
