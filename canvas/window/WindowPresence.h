#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// Whether a window of this program is where the user is looking: the tests that windows floating
// over the editor share. Message thread only.

/** True while a component can be seen: its parent is showing, or, for a desktop window, it has a
    native window that is not minimised. */
bool isOnScreen (const juce::Component& component);

/** True while the frontmost window belongs to this process. On X11 that is whether one of the
    program's windows holds the keyboard focus; a program that never had the focus is not in
    front. */
bool isThisProcessInFront();
