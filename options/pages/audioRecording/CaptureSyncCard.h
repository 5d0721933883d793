#pragma once
#include "options/OptionsPageLayout.h"
#include "options/pages/shared/OptionsPageHost.h"

// The Audio recording page's "Sync" card: the delay of the program's own audio against what is
// captured from outside, as a slider and as a value that can be typed after a double-click.
// Message thread only.
class CaptureSyncCard
{
public:
    explicit CaptureSyncCard (OptionsPageHost host);

    void layOut (OptionsPageLayout& layout);
    void showMirrors (const OptionsMirrors& mirrors);
    void applyColours();

    /** The offset a typed text asks for: "ms" and the blanks dropped, a sign and the digits that
        follow it, clamped to -100..200; the current value when the text is empty or holds any
        other character. */
    static int typedOffset (const juce::String& text, int current);

    //==============================================================================
    juce::Label syncLabel { {}, "Capture sync" }, valueLabel, hintLabel;
    juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };

    static constexpr int lowest = -100, highest = 200, hintRowHeight = 20;

private:
    void offsetTyped();

    OptionsPageHost host;

    JUCE_DECLARE_NON_COPYABLE (CaptureSyncCard)
};
