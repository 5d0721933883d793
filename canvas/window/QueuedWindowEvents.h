#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// Window events that Xlib has read but JUCE has not handled. JUCE handles the X events when the
// display's connection has data to read. A call that waits for the server's answer elsewhere (the
// sync as a pop-up's window goes, the check for a finished paint) reads the events that came
// before the answer into Xlib's queue, where they wait for more data: the exposure of what a
// closed pop-up covered stays unpainted until the mouse moves. Message thread only.

/** When events wait in Xlib's queue, sends the window an event of the program's own, whose
    arrival has JUCE handle the whole queue. Does nothing while the window has no native window,
    or where the windows are not X11's. */
void wakeForQueuedWindowEvents (juce::Component& window);
