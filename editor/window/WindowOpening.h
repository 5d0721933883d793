#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The standalone window's opening: off the desktop while JUCE's wrapper builds, sizes and places
// it, then fitted to its screen and put on the desktop once whole as it shows, so that no window
// manager finds it anywhere else; fitted once more with the frame its window manager gives it.
// Message thread only.
class WindowOpening : private juce::ComponentListener
{
public:
    ~WindowOpening() override;

    /** Sizes and places the window for its screen; the owner's. */
    std::function<void()> fit;

    /** For a window that does not show yet: it leaves the desktop until it shows. */
    void holdOffDesktop (juce::TopLevelWindow& window);
    /** Each heartbeat, for a while after the window shows: fits it once a window manager has
        framed it. */
    void fitWhenFramed();

private:
    void componentVisibilityChanged (juce::Component& component) override;
    void stopWatching();

    juce::Component::SafePointer<juce::TopLevelWindow> heldWindow, shownWindow;
    int framePollsLeft = 0;
};
