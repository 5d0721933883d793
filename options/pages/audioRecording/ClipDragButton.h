#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The Audio recording page's clip button. A click (a press and release without moving) writes a
// clip of the last seconds of audio and reports its files; a drag of more than 7 px writes one and
// drags its files out of the program, into a DAW for instance, and reports nothing. A press that
// moves less and is released does neither. Return or Space, while it has the keyboard, is a click.
// Message thread only.
class ClipDragButton : public juce::Component
{
public:
    ClipDragButton();

    /** Writes a clip; returns its files. */
    std::function<juce::Array<juce::File>()> onGrab;
    /** The files a click wrote. */
    std::function<void (const juce::Array<juce::File>&)> onSaved;

    /** Starts the system's drag of the files; the call returns when the drag ends. Tests replace it. */
    std::function<void (const juce::StringArray& paths)> performFileDrag;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    /** A drag starts once the mouse is further than this from the press, in whole px. */
    static constexpr int dragSlack = 7;

    //==============================================================================
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;

private:
    /** Writes a clip and reports its files. */
    void grab();

    juce::String text { "Grab last 15s" };
    bool hovered = false, dragStarted = false, moved = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipDragButton)
};
