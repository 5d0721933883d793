#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// An on/off switch: a rounded track with a white knob that jumps to the other end when clicked.
// Message thread only.
class ToggleSwitch : public juce::Component
{
public:
    ToggleSwitch() = default;

    /** Stores and repaints a changed state; calls onChange when notify is true. */
    void setOn (bool shouldBeOn, bool notify);
    bool isOn() const noexcept { return on; }

    std::function<void (bool)> onChange;

    //==============================================================================
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    bool on = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleSwitch)
};
