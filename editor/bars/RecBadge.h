#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The small "REC" / "STOPPED" marker the record overlay shows when a take starts or stops in
// focus mode: fully drawn for 90 ticks of 16 ms, then faded out over 30. Message thread only.
class RecBadge : public juce::Component,
                 public juce::Timer
{
public:
    RecBadge();

    /** Shows the marker for recording or stopped and restarts its 120 ticks. */
    void show (bool isRecording);

    bool isRecording() const noexcept { return recording; }
    int getTicksLeft() const noexcept { return ticksLeft; }

    static constexpr int ticksShown = 120;
    static constexpr int fadeTicks = 30;
    static constexpr int tickMs = 16;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    bool recording = false;
    int ticksLeft = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecBadge)
};
