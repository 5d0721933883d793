#pragma once
#include "canvas/window/DesktopFollowing.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OptionsPanel;

// The top-level window "Options" that shows the editor's options panel. The editor makes one on
// demand and deletes it when it closes; the panel is not owned and survives, with its page,
// query and scroll, for the next window. The window itself takes no keyboard: as it comes to the
// front the keyboard goes to the panel's first stop, and Escape closes it as its close button
// does. Message thread only.
class OptionsWindow : public juce::DocumentWindow,
                      private juce::ComponentListener
{
public:
    /** Made visible on the desktop, centred at 820 x 640 and resizable from 660 x 620 to
        1100 x 1000 (no corner resizer), each within the work area of the owner's screen with room
        for a title bar above, with only a close button, the native title bar and the
        given look-and-feel; shows the panel. Transient for the owner's window, when one is given,
        which the window manager keeps it above: also for the owner's next native window. Follows
        the desktop as it changes, fitted again as it opened where it no longer fits. */
    OptionsWindow (OptionsPanel& panel, juce::LookAndFeel& windowLookAndFeel, juce::Component* owner = nullptr);
    ~OptionsWindow() override;

    /** Called by the close button; the editor deletes the window in it. */
    std::function<void()> onClose;

    void closeButtonPressed() override;
    /** Escape, without modifiers, that no control took. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** The panel's: Tab goes round its stops, and the first takes the keyboard with the window. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

private:
    void componentParentHierarchyChanged (juce::Component& component) override;

    juce::Component::SafePointer<juce::Component> owner;
    DesktopFollowing::Follower desktopFollower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OptionsWindow)
};
