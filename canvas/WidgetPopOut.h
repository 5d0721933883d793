#pragma once
#include "canvas/window/DesktopFollowing.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A desktop window that shows one widget off the canvas, for a second screen or a capture tool.
// The widget stays owned by its frame, which waits on the canvas as a placeholder; the window only
// borrows it. The canvas makes and deletes these windows. Message thread only.
class WidgetPopOut : public juce::DocumentWindow
{
public:
    //==============================================================================
    /** Shows the widget at its frame's pixel size plus a margin, within 92 % x 85 % of the main
        display's work area and at least 200 x 120, centred on that area. Follows the desktop as it
        changes, fitted again as it opened, within its own display's work area, where it no longer
        fits. */
    WidgetPopOut (const juce::String& title, juce::Component& widget, int width, int height);
    ~WidgetPopOut() override;

    //==============================================================================
    /** Posts onClose to the message loop: the handler may delete this window. */
    void closeButtonPressed() override;

    //==============================================================================
    // The window's content: the widget with an 8 px margin, painted under the widget's own glow.
    class Holder : public juce::Component
    {
    public:
        void show (juce::Component& widget);
        /** The widget while it is still this holder's child, else null. */
        juce::Component* getShown() const noexcept;

        void paint (juce::Graphics& g) override;
        void paintOverChildren (juce::Graphics& g) override;
        void resized() override;

    private:
        juce::Component::SafePointer<juce::Component> shown;
        bool glowOverridden = false;
    };

    /** What the close button does; set by the canvas. */
    std::function<void()> onClose;
    Holder holder;

private:
    DesktopFollowing::Follower desktopFollower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WidgetPopOut)
};
