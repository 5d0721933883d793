#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The frame a window manager has put around one of the program's desktop windows, as the X server
// has it: a window manager that reports no frame sizes (twm) frames its windows all the same, and
// JUCE then knows of no frame. Message thread only.

/** How far the frame reaches past the window on each side (nothing on a side a frame leaves
    bare); none while the window has no native window, or no window manager has framed and
    shown it. */
std::optional<juce::BorderSize<int>> findWindowFrame (juce::Component& window);

#if (JUCE_LINUX || JUCE_BSD) && JUCE_GUI_BASICS_INCLUDE_XHEADERS
/** The child of the root window that holds this window: its frame when a window manager framed it. */
::Window topLevelOf (::Display* display, ::Window window);
#endif
