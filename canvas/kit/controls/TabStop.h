#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// A stop of Tab on one part of a control that draws its parts itself (a segment, the tempo, the
// play button of a transport). It lies over the part and lets the mouse through to the control;
// while it has the keyboard it shows the look-and-feel's ring, and Return or Space presses the
// part, unless something covers it. A click gives it no keyboard focus. Message thread only.
class TabStop : public juce::Component
{
public:
    /** The name says which part it is. */
    explicit TabStop (const juce::String& name);

    /** Over the part, shown; an empty area hides the stop with its part. */
    void place (juce::Rectangle<int> partArea);

    /** Return or Space, without modifiers. */
    std::function<void()> onPress;
    /** Any other key, first; false passes it on. */
    std::function<bool (const juce::KeyPress& key)> onKey;

    //==============================================================================
    bool keyPressed (const juce::KeyPress& key) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabStop)
};

/** Return or Space without modifiers: what presses a control that has the keyboard. */
bool isPressKey (const juce::KeyPress& key);

/** Whether a click in the middle of the control would reach it, or the control it is a part of:
    false where another component lies over it (a prompt's card, which the window's keys are for
    even where the keyboard was left with a control under it). */
bool isUncovered (const juce::Component& control);
