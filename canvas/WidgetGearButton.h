#pragma once
#include "canvas/FrameButton.h"

// The gear in the top-right corner of a selected frame in edit mode; it opens the widget's
// options. Message thread only.
class WidgetGearButton : public FrameButton
{
public:
    WidgetGearButton() = default;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WidgetGearButton)
};
