#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// A list that the keyboard uses as the mouse does: one stop of Tab, whose current row (the first,
// where none is, as the list takes the keyboard) is tinted in the accent while the list has the
// keyboard; Up and Down move it, and Return or Space presses it, as a click on it does (the
// model's returnKeyPressed). Message thread only.
class RowCursorList : public juce::ListBox
{
public:
    RowCursorList() = default;

    //==============================================================================
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void paintOverChildren (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RowCursorList)
};
