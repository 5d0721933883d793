#pragma once
#include "canvas/kit/controls/IconTextButton.h"
#include "canvas/kit/controls/ToggleSwitch.h"
#include "options/OptionsPageLayout.h"
#include "options/pages/audioRecording/ClipDragButton.h"
#include "options/pages/shared/OptionsPageHost.h"

// The Audio recording page's "Capture" card: the take button and its status, the clip button with
// what the last recording saved as the editor reports it (or, highlighted, the stem it could not
// write whole), the routed tracks and the copy-to-clipboard switch. Message thread only.
class AudioCaptureCard
{
public:
    explicit AudioCaptureCard (OptionsPageHost host);

    void layOut (OptionsPageLayout& layout);
    void showMirrors (const OptionsMirrors& mirrors);
    void applyColours();

    /** "Grab last <n>s", at once when the length is chosen. */
    void showClipSeconds (int seconds);

    //==============================================================================
    IconTextButton recordButton { "Record" };
    juce::Label statusLabel;
    ClipDragButton clipButton;
    juce::Label clipResultLabel, summaryLabel;
    ToggleSwitch clipboardSwitch;

private:
    void showSavedClip (const std::optional<OptionsMirrors::SavedClip>& clip);

    OptionsPageHost host;
    bool clipShown = false, clipIncomplete = false;

    JUCE_DECLARE_NON_COPYABLE (AudioCaptureCard)
};
