#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// A small clickable card on a widget frame: pointing-hand cursor, a hover state, and a click on a
// release that did not drag. The frame's two buttons paint their own faces. Message thread only.
class FrameButton : public juce::Component
{
public:
    FrameButton();

    std::function<void()> onClick;
    bool isHovered() const noexcept { return hovered; }

    //==============================================================================
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

protected:
    /** The card both buttons share: a rounded fill and a 1.2 px outline just inside it. */
    void paintCard (juce::Graphics& g, juce::Colour fill, juce::Colour outline, float corner) const;

private:
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameButton)
};
