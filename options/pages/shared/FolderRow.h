#pragma once
#include "canvas/kit/controls/IconTextButton.h"
#include "options/OptionsPageLayout.h"

// The "Save to" row of the recording pages: the folder's path with "Change…" and "Reveal" at the
// row's right. The buttons report through the page's callbacks. Message thread only.
class FolderRow
{
public:
    FolderRow (juce::Component& content, std::function<void()> onChange, std::function<void()> onReveal);

    /** Takes a 46 px row of the open card. */
    void layOut (OptionsPageLayout& layout);
    void setFolderText (const juce::String& text);
    void applyColours();

    //==============================================================================
    juce::Label saveToLabel { {}, "Save to" }, folderLabel;
    IconTextButton changeButton, revealButton { "Reveal" };

private:
    JUCE_DECLARE_NON_COPYABLE (FolderRow)
};
