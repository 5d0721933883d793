#pragma once
#include "canvas/kit/controls/ToggleSwitch.h"
#include "options/OptionsPageLayout.h"
#include "options/pages/shared/OptionsPageHost.h"

// The Interface page's "Glow" card: the glow switch and, while it is on, the Amount slider.
// Message thread only.
class InterfaceGlowCard
{
public:
    explicit InterfaceGlowCard (OptionsPageHost host);

    void layOut (OptionsPageLayout& layout);
    void showMirrors (const OptionsMirrors& mirrors);
    void applyColours();

    //==============================================================================
    ToggleSwitch glowSwitch;
    juce::Label amountLabel { {}, "Amount" };
    juce::Slider amountSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };

private:
    OptionsPageHost host;

    JUCE_DECLARE_NON_COPYABLE (InterfaceGlowCard)
};
