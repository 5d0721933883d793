#pragma once
#include "options/OptionsPageLayout.h"
#include "options/pages/shared/ComboItems.h"
#include "options/pages/shared/OptionsPageHost.h"

#include <array>

// The Video card's size limit, the length the limit is spread over and the hint with the bit
// rate they leave. A stored value that is no item shows as "Off (unlimited)" or "1 minute" and
// stays stored. A change here asks the card to write its hints again. Message thread only.
class VideoLimitRows
{
public:
    VideoLimitRows (OptionsPageHost host, std::function<void()> hintsChanged);

    void layOut (OptionsPageLayout& layout);
    void showMirrors (const OptionsMirrors& mirrors);
    /** Max size is enabled unless the codec is lossless; Target length only with a size limit. */
    void showEnabling (bool lossless, int maxSizeMB);
    void showHint (const juce::String& text);
    void applyColours();

    /** The size limit the box shows: the stored one when it is an item, else 0 (off). */
    static int shownMaxSizeMB (const OptionsMirrors& mirrors);
    /** The length the box shows: the stored one when it is an item, else 60. */
    static int shownTargetSeconds (const OptionsMirrors& mirrors);

    //==============================================================================
    juce::Label maxSizeLabel { {}, "Max size" }, targetLabel { {}, "Target length" }, hintLabel;
    juce::ComboBox maxSizeBox, targetBox;

    static constexpr int hintRowHeight = 20;

    static constexpr std::array<ComboItem, 6> maxSizeItems { { { 1, "Off (unlimited)" }, { 10, "10 MB (Discord)" }, { 25, "25 MB" },
                                                               { 50, "50 MB" }, { 100, "100 MB" }, { 500, "500 MB" } } };
    static constexpr std::array<ComboItem, 6> targetItems { { { 15, "15 seconds" }, { 30, "30 seconds" }, { 60, "1 minute" },
                                                              { 120, "2 minutes" }, { 300, "5 minutes" }, { 600, "10 minutes" } } };

private:
    OptionsPageHost host;
    std::function<void()> hintsChanged;

    JUCE_DECLARE_NON_COPYABLE (VideoLimitRows)
};
