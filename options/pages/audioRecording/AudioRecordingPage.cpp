/*
 * Passes each call on to the capture, settings and sync cards, and the layOut order is the order
 * in which they take their space from the shared layout.
 */
#include "options/pages/audioRecording/AudioRecordingPage.h"

// A clip length chosen in settings goes straight to capture, which puts it in its button's text.
AudioRecordingPage::AudioRecordingPage (OptionsPageHost pageHost)
    : capture (pageHost),
      settings (pageHost, [this] (int seconds) { capture.showClipSeconds (seconds); }),
      sync (pageHost)
{
}

void AudioRecordingPage::layOut (OptionsPageLayout& layout)
{
    capture.layOut (layout);
    settings.layOut (layout);
    sync.layOut (layout);
}

void AudioRecordingPage::showMirrors (const OptionsMirrors& mirrors)
{
    capture.showMirrors (mirrors);
    settings.showMirrors (mirrors);
    sync.showMirrors (mirrors);
}

void AudioRecordingPage::applyColours()
{
    capture.applyColours();
    settings.applyColours();
    sync.applyColours();
}
