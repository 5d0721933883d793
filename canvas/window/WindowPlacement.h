#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// Where the program's desktop windows land when it places them. JUCE 7 on X11 asks for a window's
// place as the place of the frame around it: the client's position less the frame the window
// manager reports. A window manager that reports none (twm) puts its frame there and the client
// below it, a title lower at every place JUCE asks for again (a move, a resize, the first paint
// after three idle seconds). Placed here, a window asks the window manager to keep its client where
// it is put (static gravity, which also holds as the window first shows) and is put by its client's
// own position; its size hints always say that the place is chosen, so that no window manager
// places the window itself.

/** From now on, for every window JUCE places; once JUCE's window system is up, before the first
    window shows. Does nothing without a display, or where the windows are not X11's. Message
    thread only. */
void placeWindowsByTheirClientPosition();
