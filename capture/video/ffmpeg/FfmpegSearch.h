#pragma once
#include <juce_core/juce_core.h>

// Finds the ffmpeg executable the program runs: beside the running module, then on the search
// path. Any thread; it only looks at files.

/** The first executable regular file among moduleFolder/ffmpeg/ffmpeg, moduleFolder/ffmpeg and
    "ffmpeg" in each absolute folder of searchPath (colon-separated), or an empty string. Empty and
    relative entries of the search path are skipped: they would name the current folder. */
juce::String findFfmpeg (const juce::File& moduleFolder, const juce::String& searchPath);

/** findFfmpeg from the running module's folder and the process's PATH. */
juce::String findFfmpegForThisProcess();
