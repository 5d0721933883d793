#pragma once
#include <juce_core/juce_core.h>

// The desktop's opener: files and folders shown in the application the desktop opens them with,
// which every button that opens or reveals a file goes through. Message thread.

/** Opens the file in the desktop's default application for it: starts xdg-open from the search
    path with the path as its one argument (no shell reads it, and a file is never run itself).
    The opener is detached from the program, and the child that detaches it is waited for, so no
    defunct process is left behind. False, with a log line, when there is no xdg-open on the search
    path or it could not be started. */
bool openWithDefaultApplication (const juce::File& file);

/** Shows a file or folder in the desktop's file manager: opens the folder that holds the file, or
    the folder itself, with openWithDefaultApplication. */
bool revealWithDefaultApplication (const juce::File& fileOrFolder);
