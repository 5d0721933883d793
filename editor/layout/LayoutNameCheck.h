#pragma once
#include <juce_core/juce_core.h>

// Why a name typed into a layout's name prompt is refused before anything is written: it holds a
// control character (a tab, a line break), it holds nothing but marks, spaces and format
// characters (or nothing at all), it has no character a file name can hold, its file name would
// be too long for the file system, or its file holds another layout (names that differ only in
// characters a file name cannot hold share one, and so do names alike but for case in a folder
// that ignores case). A layout of the same name, however its letters and marks were typed, is
// replaced without a question. Message thread.

/** Empty when a layout may be saved under the trimmed name; else the reason, for the prompt. */
juce::String whyLayoutNameIsRefused (const juce::String& name);
