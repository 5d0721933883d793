#pragma once
#include "options/pages/shared/ComboItems.h"
#include "options/pages/shared/FolderRow.h"
#include "options/pages/shared/OptionsPageHost.h"

#include <array>

// The Audio recording page's "Clip settings" card: the clip length, the WAV bit depth and the
// recordings folder. Message thread only.
class ClipSettingsCard
{
public:
    /** clipLengthChosen is called with the seconds the user chose, after they are reported. */
    ClipSettingsCard (OptionsPageHost host, std::function<void (int seconds)> clipLengthChosen);

    void layOut (OptionsPageLayout& layout);
    void showMirrors (const OptionsMirrors& mirrors);
    void applyColours();

    //==============================================================================
    juce::Label clipLengthLabel { {}, "Clip length" }, formatLabel { {}, "Format" };
    juce::ComboBox clipLengthBox, formatBox;
    FolderRow folder;

    static constexpr std::array<int, 4> clipLengths { 10, 15, 30, 60 };
    static constexpr std::array<int, 3> bitDepths { 16, 24, 32 };

private:
    OptionsPageHost host;
    std::function<void (int)> clipLengthChosen;

    JUCE_DECLARE_NON_COPYABLE (ClipSettingsCard)
};
