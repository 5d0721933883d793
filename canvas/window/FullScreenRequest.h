#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The window manager's full-screen state of one of the program's desktop windows (EWMH's
// _NET_WM_STATE_FULLSCREEN): a window in it covers its whole monitor, panels included, which a
// window manager otherwise keeps free for them. Message thread only.

/** Asks the window manager to put the window in its full-screen state, or to take it out of it:
    a message to the root window, and, while the window manager has not taken the window up yet
    (a native window just made), the window's own _NET_WM_STATE too, which it reads as it maps the
    window. False, asking nothing, while the window has no native window, or where no window
    manager runs that says it takes the state: one whose check window (_NET_SUPPORTING_WM_CHECK on
    the root window) is there and names itself, with the state among those it supports
    (_NET_SUPPORTED). twm says none; a window manager that has ended leaves its check behind,
    naming a window that has gone. */
bool requestFullScreen (juce::Component& window, bool fullScreen);
