#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The framed badge that the key badge widget fills itself with: the caption "KEY" and, in large
// type, one note name, in the accent colour. Clicks pass through it. Message thread only.
class KeyBadge : public juce::Component
{
public:
    KeyBadge();

    /** Repaints when the text changes. */
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    /** Empty follows the app's note font; repaints when it changes. */
    void setFontFamily (const juce::String& family);
    const juce::String& getFontFamily() const noexcept { return fontFamily; }

    /** Where paint puts the caption and the name, and their sizes. */
    struct Layout
    {
        juce::Rectangle<int> captionBox, nameBox;
        float captionSize, nameSize;
    };

    Layout layout() const;

    void paint (juce::Graphics& g) override;

private:
    juce::String text { "C" };
    juce::String fontFamily;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBadge)
};
