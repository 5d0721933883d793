#pragma once
#include "canvas/kit/controls/IconTextButton.h"
#include "canvas/kit/controls/ToggleSwitch.h"
#include "options/OptionsPageLayout.h"
#include "options/pages/shared/OptionsPageHost.h"

// The Interface page's "Capture" card, in the standalone program only: the transparent background
// switch and, while it is on, the way into focus mode. The editor may refuse the transparency; its
// answer turns the switch back off without a second report. Message thread only.
class InterfaceCaptureCard
{
public:
    explicit InterfaceCaptureCard (OptionsPageHost host);

    /** Lays out nothing where the transparent background is not offered. */
    void layOut (OptionsPageLayout& layout);
    void showMirrors (const OptionsMirrors& mirrors);

    //==============================================================================
    ToggleSwitch transparentSwitch;
    IconTextButton focusButton { "Focus mode" };

private:
    OptionsPageHost host;

    JUCE_DECLARE_NON_COPYABLE (InterfaceCaptureCard)
};
