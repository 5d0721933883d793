#pragma once
#include "options/pages/shared/OptionsPage.h"
#include "options/pages/shared/OptionsPageHost.h"

// The options panel's Layout page: the gutter between the widget canvas's frames, with its value
// in pixels, and a pointer to the edit toolbar for the other canvas settings. Message thread only.
class LayoutPage : public OptionsPage
{
public:
    static constexpr int pageIndex = 7;

    explicit LayoutPage (OptionsPageHost host);

    //==============================================================================
    void layOut (OptionsPageLayout& layout) override;
    /** The slider and "<n>px"; the label stays empty until a gutter arrives. */
    void showMirrors (const OptionsMirrors& mirrors) override;
    void applyColours() override;

    //==============================================================================
    juce::Label gutterLabel { {}, "Gutter" }, valueLabel, hintLabel;
    juce::Slider gutterSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };

private:
    OptionsPageHost host;
};
