#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// A desktop window of the program in the desktop's full screen, over its whole display, panels
// included. JUCE 7 on X11 only gives a window in kiosk mode its display's area, which a window
// manager keeps out of a panel's strip: the window also asks the window manager for its full-screen
// state, and out of it as it leaves. Where no window manager takes that state (twm, or none), the
// display's area is all there is. One window at a time, as JUCE's kiosk mode. Message thread only.
class DesktopFullScreen : private juce::ComponentListener
{
public:
    DesktopFullScreen() = default;
    ~DesktopFullScreen() override;

    /** Puts a window that is on the desktop in full screen, or gives it back the bounds it had
        before; logged as "Full screen: ". A native window made for it meanwhile (a change of
        its opacity makes one) is put in the window manager's state again. */
    void set (juce::Component& window, bool fullScreen);
    static bool isOn (const juce::Component& window);

private:
    void ask (juce::Component& window, bool fullScreen);
    void componentParentHierarchyChanged (juce::Component& window) override;

    /** The window in full screen, and the native window of it that the window manager was asked about. */
    juce::Component::SafePointer<juce::Component> watched;
    void* askedFor = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DesktopFullScreen)
};
