#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// A box of the Devices page's Audio rows, whose choice opens a device: the message thread waits on
// the device, and on its sound server, while it opens. A choice from the list is taken at once, as
// is one made by the program; the arrow keys step through the values, each shown as it is stepped
// to, and the one they rest on is taken once they have rested a moment, so that stepping over
// devices opens only the one the keys stop at. Message thread only.
class DeviceChoiceBox : public juce::ComboBox, private juce::Timer
{
public:
    DeviceChoiceBox();

    /** How long the arrow keys rest before the value they stepped to is taken. */
    static constexpr int restMilliseconds = 500;

    /** A value is taken: one chosen from the list, or the one the keys rested on. The box answers
        its own onChange. */
    std::function<void()> onChoice;

    /** The keys stepped to a value that is not taken yet; the box keeps showing it until it is. */
    bool isStepWaiting() const noexcept { return stepped || isTimerRunning(); }

    //==============================================================================
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void changed();
    void take();
    void timerCallback() override;

    /** A key changed the value, and the box has not yet heard of the change. */
    bool stepped = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceChoiceBox)
};
