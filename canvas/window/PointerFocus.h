#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// Which window holds the keys where the focus follows the pointer. A window manager such as twm
// gives the focus to the pointer's window (PointerRoot) as the pointer leaves a window it framed,
// for one it did not frame: a pop-up menu. The keys then go to the window under the pointer, but
// JUCE 7 takes PointerRoot for no window of its own at all, and a pop-up menu that a window of the
// program had the focus before closes as the pointer moves onto it. Once installed, JUCE asks
// for the focus and learns of the program's pop-up under the pointer while the focus follows it.

/** From now on, for JUCE's every question of the focus; once JUCE's window system is up. Does
    nothing without a display, or where the windows are not X11's. Message thread only. */
void answerFocusWithThePointersWindow();
