#pragma once
#include "canvas/kit/controls/IconTextButton.h"

// The status bar's "Grab" button: a click saves a clip of the last seconds of audio (onClick); a
// drag of 8 px or more saves one and drags its files out of the program, for example into a
// DAW. Message thread only.
class GrabClipButton : public IconTextButton
{
public:
    explicit GrabClipButton (const juce::String& buttonText);

    /** Called when a drag starts; returns the files to drag (those that exist are dragged). */
    std::function<juce::Array<juce::File>()> getFiles;

    /** Starts the system's drag of the files; the call returns when the drag ends. Tests replace it. */
    std::function<void (const juce::StringArray& paths)> performFileDrag;

    /** Distance from the press, in px, at which a drag starts. */
    static constexpr int dragThreshold = 8;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    /** Set by the first drag of a press; the release then counts as no click. */
    bool dragStarted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrabClipButton)
};
