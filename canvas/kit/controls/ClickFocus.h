#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// What a click does to the keyboard in the bars: nothing. A click on a control that does not want
// the keyboard would otherwise hand it to the first one near it that does (a button, whose Return
// then presses it), and a button would take it for itself. Message thread only.

/** The component and everything inside it take no keyboard focus from a mouse click, so that a
    key after a click goes where it went before it; those that take the keyboard by Tab show the
    look-and-feel's focus outline while they have it. Text fields are left as they are: a click in
    one is for typing, and they draw their own outline. Children added later need another call. */
void takeNoFocusFromClicks (juce::Component& root);
