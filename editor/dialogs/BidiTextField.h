#pragma once
#include "canvas/kit/text/TextLine.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A one-line text field that shows its text as the program draws a line of text: in the order a
// reader reads it (a right-to-left name from the right) and shaped. JUCE's text editor lays its
// words out from the left and takes a character's place from that: this one draws the text itself
// (JUCE's drawing gets no colour), and its caret, a click, a drag and the arrow keys go by the line
// as drawn (TextLine), so that in a right-to-left name the caret lands where the user points and
// Left moves it one character to the left. Editing is JUCE's. Message thread only.
class BidiTextField : public juce::TextEditor
{
public:
    BidiTextField();

    /** The colours the text, a selected text and the selection behind it are drawn in. */
    void setTextColours (juce::Colour text, juce::Colour selectedText, juce::Colour behindSelectedText);

    /** The text laid out as it is drawn, from the text's origin. */
    TextLine getLine() const;

    /** Where the line starts, in the field. */
    juce::Point<int> getTextOrigin() const;

    //==============================================================================
    juce::Rectangle<int> getCaretRectangleForCharIndex (int index) const override;
    /** Left and Right move the caret one character to that side of the line (Shift selecting on);
        with Ctrl, a word on in the line's own direction. Every other key is JUCE's. */
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paintOverChildren (juce::Graphics& g) override;

private:
    /** The caret as it stands in the line: where the last move or click put it while it still
        holds the caret's index, else where the index stands by itself. */
    TextLine::Caret caretIn (const TextLine& line) const;
    /** The caret to that index and place, the selection reaching from where it began when
        selecting. */
    void placeCaret (TextLine::Caret target, bool selecting);
    TextLine::Caret caretNearest (juce::Point<float> position) const;

    juce::Colour textColour, selectedTextColour, selectionColour;
    TextLine::Caret placed; // by the last move or click

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BidiTextField)
};
