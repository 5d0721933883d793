#pragma once
#include <juce_core/juce_core.h>

/** Opens the file in the desktop's default application for it: starts xdg-open from the search
    path with the path as its one argument (no shell reads it, and a file is never run itself).
    The opener is detached, so it leaves no zombie. False, with a log line, when it could not be
    started. Message thread. */
bool openWithDefaultApplication (const juce::File& file);
