#pragma once
#include "canvas/window/DesktopWatch.h"
#include "canvas/window/WindowGeometry.h"

// The program's desktop windows following the desktop. Where the screen, or the work area the
// desktop leaves on it, changes (a screen made smaller, a panel moved or grown), each window that,
// with its frame, no longer lies within its work area is fitted again as at its opening, one that
// still fits stays where the user put it, and one in full screen covers its display. One for the
// process, made with the first window that follows it and gone with the last; it reads the
// desktop every half second. Message thread only.
class DesktopFollowing : private juce::Timer
{
public:
    DesktopFollowing();
    ~DesktopFollowing() override;

    //==============================================================================
    /** A window that follows the desktop while this lives: a member of the window or its owner. */
    class Follower
    {
    public:
        /** name: the window's in the log ("Screen changed: work area ..., Options stays at ..."). */
        Follower (juce::Component& window, const juce::String& name);
        ~Follower();

        /** What the window opens at on a work area: its content, ratio, borders and smallest
            content; the frame is the window manager's. Required. */
        std::function<WindowGeometry::Opening (juce::Rectangle<int> area)> opening;
        /** Puts the window at the bounds it is fitted to, as the program's and not the user's;
            setBounds where not given. */
        std::function<void (juce::Rectangle<int> bounds)> place;
        /** Whether a window that still fits is fitted again all the same (one that shows its
            content smaller than its own size, which grows back on a larger screen). */
        std::function<bool()> wantsFitting;

        /** The window's opening, as opening has it, centred on the area with the room for a frame
            that no window manager has put round it yet. */
        void openCentred (juce::Rectangle<int> area, juce::BorderSize<int> frameRoom);

    private:
        friend class DesktopFollowing;
        /** After a read of the desktop; changed says whether the desktop changed. */
        void follow (bool changed);
        void put (juce::Rectangle<int> bounds);

        juce::Component::SafePointer<juce::Component> window;
        juce::String name;
        /** The desktop changed while the window was in full screen: it is fitted once out of it. */
        bool changedInFullScreen = false;
        juce::SharedResourcePointer<DesktopFollowing> following;

        JUCE_DECLARE_NON_COPYABLE (Follower)
    };

private:
    void timerCallback() override;

    DesktopWatch watch;
    juce::Array<Follower*> followers;

    JUCE_DECLARE_NON_COPYABLE (DesktopFollowing)
};
