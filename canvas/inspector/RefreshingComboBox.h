#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// A combo box that lets its owner refill the items each time it is opened, so a list of devices
// is current when the user looks at it. Message thread only.
class RefreshingComboBox : public juce::ComboBox
{
public:
    RefreshingComboBox() = default;

    /** Runs before the popup opens. */
    std::function<void()> onBeforePopup;

    void showPopup() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RefreshingComboBox)
};
