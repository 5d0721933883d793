#pragma once
#include "canvas/kit/controls/ToggleSwitch.h"
#include "options/OptionsPageLayout.h"
#include "options/pages/shared/OptionsPageHost.h"

// The Video and streaming page's "Live output" card, shown while the system can publish the
// window live: the switch and, while it is on, the alpha mode with its hint, the status the editor
// writes and a note on the receivers; always the kit's credit. Message thread only.
class LiveOutputCard
{
public:
    LiveOutputCard (OptionsPageHost host, std::function<void()> rowsMayChange);

    void layOut (OptionsPageLayout& layout);
    void showMirrors (const OptionsMirrors& mirrors);
    void applyColours();

    /** The hint for the alpha mode the box shows. */
    void updateLiveOutputHint();

    /** Whether a hint's text no longer fits its row. */
    bool hintsNeedRelayout();

    //==============================================================================
    ToggleSwitch liveSwitch;
    juce::Label alphaLabel { {}, "Alpha" }, hintLabel, statusLabel, receiversLabel, creditLabel;
    juce::ComboBox alphaModeBox;

    static constexpr int hintRowHeight = 32, statusRowHeight = 22;

private:
    OptionsPageHost host;
    std::function<void()> rowsMayChange;

    JUCE_DECLARE_NON_COPYABLE (LiveOutputCard)
};
