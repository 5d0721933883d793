#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// One pill of the note pills row: a framed label in the accent colour. Message thread only.
class NotePill : public juce::Component
{
public:
    NotePill (const juce::String& label, const juce::String& family);

    const juce::String& getText() const noexcept { return text; }

    /** Empty follows the app's note font; repaints when it changes. */
    void setFontFamily (const juce::String& family);
    const juce::String& getFontFamily() const noexcept { return fontFamily; }

    void paint (juce::Graphics& g) override;

private:
    const juce::String text;
    juce::String fontFamily;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotePill)
};
