#pragma once
#include "options/pages/audioRecording/AudioCaptureCard.h"
#include "options/pages/audioRecording/CaptureSyncCard.h"
#include "options/pages/audioRecording/ClipSettingsCard.h"
#include "options/pages/shared/OptionsPage.h"

// The options panel's Audio recording page, in both deliverables: WAV takes and clips with what
// they saved, the clip settings and the capture sync offset. Message thread only.
class AudioRecordingPage : public OptionsPage
{
public:
    static constexpr int pageIndex = 2;

    explicit AudioRecordingPage (OptionsPageHost host);

    //==============================================================================
    void layOut (OptionsPageLayout& layout) override;
    void showMirrors (const OptionsMirrors& mirrors) override;
    void applyColours() override;

    //==============================================================================
    AudioCaptureCard capture;
    ClipSettingsCard settings;
    CaptureSyncCard sync;
};
