#pragma once
#include "canvas/kit/controls/TabStop.h"

// The status bar's split record button: the main area starts and stops a take, the right-hand
// 26 px open the format menu; Tab stops at each, and Return or Space presses it. Idle it shows the
// chosen format, recording the elapsed time. Message thread only.
class RecordControl : public juce::Component,
                      public juce::SettableTooltipClient
{
public:
    RecordControl();

    //==============================================================================
    /** Each repaints only when its value changed. */
    void setRecording (bool isRecording);
    /** Clamped to 0 audio, 1 video, 2 MIDI. */
    void setFormat (int newFormat);
    /** Ignored while not recording. */
    void setElapsedSeconds (int seconds);

    bool isRecording() const noexcept { return recording; }
    int getFormat() const noexcept { return format; }
    int getElapsedSeconds() const noexcept { return elapsedSeconds; }

    /** "mm:ss" of the elapsed time while recording, else "AUDIO", "VIDEO" or "MIDI". */
    juce::String getTagText() const;

    /** The label's width plus the tag's width plus 85; the status bar sizes the control with it. */
    int getIdealWidth() const;

    /** Width of the format area at the right end. */
    static constexpr int formatAreaWidth = 26;

    std::function<void()> onClick;
    std::function<void()> onFormatClick;

    //==============================================================================
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String getLabelText() const;
    static void call (const std::function<void()>& callback);

    TabStop recordStop { "Record" }, formatStop { "Record format" };

    bool recording = false;
    int format = 0;
    int elapsedSeconds = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordControl)
};
