#pragma once
#include "canvas/FrameButton.h"

// The "Bring back" button in the middle of a frame whose widget is popped out into its own window.
// Message thread only.
class PopBackButton : public FrameButton
{
public:
    PopBackButton() = default;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopBackButton)
};
