#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Whether the screen, or the work area the desktop leaves on it, has changed. JUCE 7 on X11 reads
// its displays once: a screen that changes size (a laptop taken off its dock, a resolution chosen
// anew) and a panel that comes, goes or moves tell it nothing. Message thread only.
class DesktopWatch
{
public:
    /** Reads the screen's size and the window manager's work area: three round trips to the X
        server. Where either changed since the last read, JUCE reads its displays again (its
        windows hear of a changed display) and this returns true. The first read only records. */
    bool poll();

private:
    struct Desktop
    {
        juce::Rectangle<int> screen;
        std::optional<juce::Rectangle<int>> workArea;

        bool operator== (const Desktop& other) const { return screen == other.screen && workArea == other.workArea; }
    };

    static Desktop read();

    std::optional<Desktop> last;
};
