#pragma once
#include "canvas/kit/controls/IconTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The one way out of focus mode: a small always-on-top window with a "Leave focus mode" button
// over the top-right corner of an area of a target component, shown only while the target is on
// screen and this program is in front. Message thread only.
class FloatingControls : public juce::Component,
                         private juce::Timer
{
public:
    FloatingControls();
    ~FloatingControls() override;

    //==============================================================================
    std::function<void()> onLeave;

    /** Floats over the area (in the target's coordinates) from now on, until hide or until the
        target leaves the screen. */
    void showFor (juce::Component* newTarget, juce::Rectangle<int> newArea);
    void hide();
    /** Follows the area: 28 x 28, 12 px inside its right edge, 8 px below its top. */
    void reposition();

    //==============================================================================
    void resized() override;

private:
    void timerCallback() override;
    void bringToFrontQuietly();
    void keepAboveTarget();

    //==============================================================================
    IconTextButton button { juce::String() };
    juce::Component::SafePointer<juce::Component> target;
    juce::Rectangle<int> area;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatingControls)
};
