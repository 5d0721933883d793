#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// A window of its own right behind a see-through editor window: it follows its target's screen
// bounds and stacking and paints a quiet checkerboard in the canvas colour, so the user can still
// read a transparent canvas. Message thread only.
class CanvasBackdrop : public juce::Component,
                       private juce::Timer,
                       private juce::ComponentListener
{
public:
    CanvasBackdrop();
    ~CanvasBackdrop() override;

    //==============================================================================
    /** Follows this component from now on; null only forgets the old target. */
    void setTarget (juce::Component* newTarget);
    /** ARGB; only its RGB is painted. */
    void setColour (juce::uint32 argb);
    /** Takes the target's screen bounds while the target is on screen. */
    void followTarget();

    //==============================================================================
    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentBroughtToFront (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    void renderTile();
    void stayBehindTarget();

    //==============================================================================
    juce::Component::SafePointer<juce::Component> target;
    juce::uint32 colour = 0xFF000000;
    juce::Image tile;
    int ticks = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CanvasBackdrop)
};
