#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The stacking order of the program's own desktop windows. On X11 this restacks the top-level
// windows (the window manager's frames) itself: JUCE 7's toBehind there stacks the two windows
// the other way round, and its toFront asks the window manager, which leaves windows it does not
// manage (JUCE's temporary windows) where they are. Message thread only.

/** Makes a desktop window transient for another (WM_TRANSIENT_FOR on X11), which a window manager
    keeps it above; before it first shows, as a window manager reads it then. Does nothing while
    either has no native window. */
void makeTransientFor (juce::Component& window, juce::Component& owner);

/** The desktop windows that are transient for a window, no longer so: a window manager that keeps
    a transient window above its owner (openbox) lets the owner come above them. makeTransientFor
    ties them again. Does nothing, and gives none, while the window has no native window. */
juce::Array<juce::Component::SafePointer<juce::Component>> untieTransientsOf (juce::Component& owner);

/** Puts a desktop window directly behind another. Does nothing while either has no native window. */
void placeBehind (juce::Component& window, juce::Component& other);

/** Raises a shown desktop window to the top when the other window lies above it. */
void keepAbove (juce::Component& window, juce::Component& other);

/** Brings a shown desktop window above every other shown window of the program that lies above
    it, by putting each directly behind it: the window keeps its place, and the temporary ones
    (pop-ups, floating controls) keep floating over it. */
void bringAboveOwnWindows (juce::Component& window);
