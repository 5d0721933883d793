#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The part of a screen that the desktop leaves to windows. JUCE 7 on X11 gives each display's whole
// area as its user area; a panel that reserves a strip of the screen leaves the rest, which the
// window manager says as its work area (_NET_WORKAREA on the root window, one rectangle for each
// desktop over all the monitors). Every size and place the program gives its own windows is asked
// here. Message thread only.

/** The work area of the display that holds the window (the component's top-level window, while it
    is on the desktop), else of the main display: the display's user area within the window
    manager's work area for the current desktop; the whole user area where no window manager says
    one, or where its work area leaves nothing of that display. None without a display. */
std::optional<juce::Rectangle<int>> findWorkArea (const juce::Component* window);

/** The window manager's work area for the current desktop (_NET_CURRENT_DESKTOP, the first desktop
    where it says none), in the display's pixels; none where no window manager says one. */
std::optional<juce::Rectangle<int>> readDesktopWorkArea();
