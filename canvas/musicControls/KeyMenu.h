#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The menu from which the status bar and the staff widget pick the program's key: a "Key" header,
// then "Major" and "Minor" submenus of the key table's rows, each item's id its row + 1. Message
// thread only.

/** The rows named in the scheme, the current key's row ticked. */
juce::PopupMenu makeKeyMenu (int currentKeyIndex, int namingScheme);
