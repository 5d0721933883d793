#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// What the options panel's controls do with the keyboard: each is a stop of Tab that shows the
// look-and-feel's ring while it has the keyboard, and none takes the keyboard from a click (see
// takeNoFocusFromClicks): a key after a click goes where it went before it. Message thread only.

/** Every control within root, sliders too (which JUCE leaves without the keyboard; the arrow keys
    move them), is a stop with its ring, and none takes the keyboard from a click. Children added
    later need another call. */
void reachEveryControlByKeys (juce::Component& root);
