#pragma once
#include "canvas/kit/controls/ToggleSwitch.h"
#include "options/OptionsPageLayout.h"
#include "options/pages/shared/OptionsPageHost.h"
#include "options/pages/videoStreaming/VideoHintTexts.h"

// The Video card's alpha rows, offered while alpha codecs exist: the "Transparent video (alpha)"
// switch and, while it is on, the codec list and the hint on what the transparency needs. The
// card writes the hint; a change here asks it to write its hints again. Message thread only.
class VideoAlphaRows
{
public:
    VideoAlphaRows (OptionsPageHost host, std::function<void()> hintsChanged);

    void layOut (OptionsPageLayout& layout);
    /** Refills the codec list when its names changed; the switch and the selection, silently. */
    void showMirrors (const OptionsMirrors& mirrors);
    void showHint (const AlphaHint& hint);
    void applyColours();

    /** Alpha on with codecs to write it. */
    static bool isActive (const OptionsMirrors& mirrors);
    /** The chosen codec, or null when the selection is outside the list. */
    static const AlphaCodecInfo* chosenCodec (const OptionsMirrors& mirrors);

    //==============================================================================
    ToggleSwitch alphaSwitch;
    juce::Label codecLabel { {}, "Alpha codec" }, hintLabel;
    juce::ComboBox codecBox;

    static constexpr int hintRowHeight = 58;

private:
    OptionsPageHost host;
    std::function<void()> hintsChanged;
    juce::StringArray listedNames;
    bool warning = false;

    JUCE_DECLARE_NON_COPYABLE (VideoAlphaRows)
};
