#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// An on/off switch: a rounded track with a white knob that jumps to the other end when clicked,
// or as Return or Space is pressed while it has the keyboard, which Tab gives it. Message thread
// only.
class ToggleSwitch : public juce::Component
{
public:
    ToggleSwitch();

    /** Stores and repaints a changed state; calls onChange when notify is true. */
    void setOn (bool shouldBeOn, bool notify);
    bool isOn() const noexcept { return on; }

    std::function<void (bool)> onChange;

    //==============================================================================
    void mouseUp (const juce::MouseEvent& event) override;
    /** Return or Space flips an enabled switch that nothing covers. */
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;

private:
    bool on = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleSwitch)
};
