#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The short message bubble: a card with a green check mark and one line of text, shown for a
// given time and then faded out over 250 ms. Clicks pass through it. Message thread only.
class Toast : public juce::Component,
              public juce::Timer
{
public:
    Toast();
    ~Toast() override;

    //==============================================================================
    /** Shows the text at full opacity for that long, in place of any message or fade still
        running; the parent is asked to lay out again so that it can size the card. */
    void show (const juce::String& newText, int milliseconds);

    /** The text's width in the toast's font plus the room for the check mark and margins. */
    int getIdealWidth() const;

    /** The last message shown; kept after the toast hides. */
    const juce::String& getText() const noexcept { return text; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toast)
};
