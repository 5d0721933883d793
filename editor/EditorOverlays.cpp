#include "editor/Editor.h"
#include "processor/Processor.h"
#include "engine/support/Log.h"

// The editor's side of its overlays: the prompt card over the whole editor, the record overlay
// over the canvas with the toast that reports stuck notes, and the permission notices.

namespace
{
struct PermissionNotice
{
    int kind;
    const char* title;
    const char* message;
    const char* settingsPage;   // null: the system has no page for it
};

constexpr PermissionNotice permissionNotices[] = {
    { AudioPluginAudioProcessor::microphoneNotice, "Sonolume can't use the microphone",
      "Sonolume needs microphone access to meter and record from an audio input. Your system hasn't granted it, "
      "so the input source stayed off.",
      "ms-settings:privacy-microphone" },
    { AudioPluginAudioProcessor::desktopAudioNotice, "Sonolume can't capture desktop audio",
      "Capturing what other apps are playing needs system audio-recording permission. Your system hasn't granted "
      "it, so the Desktop source stayed off.",
      "ms-settings:privacy-microphone" },
    { AudioPluginAudioProcessor::screenRecordingNotice, "Sonolume can't record video",
      "Recording the Sonolume window needs screen-recording permission. Your system hasn't granted it, so the "
      "take didn't start.",
      nullptr },
};

const PermissionNotice* findPermissionNotice (int kind)
{
    for (const auto& notice : permissionNotices)
        if (notice.kind == kind)
            return &notice;
    return nullptr;
}
} // namespace

void AudioPluginAudioProcessorEditor::setUpOverlays()
{
    // Both stay hidden until something is shown; each brings itself to the front then.
    addChildComponent (promptDialog);
    addChildComponent (recordOverlay);
    onStuckNotesReport = [this] (const juce::String& report) { recordOverlay.showToast (report, RecordOverlay::noticeMs); };
    openSettingsPage = [] (const juce::String& address)
    {
        logLine ("Open Settings: no settings page for " + address + " on this system.");
    };
}

void AudioPluginAudioProcessorEditor::layOutOverlays (juce::Rectangle<int> canvasArea, int topInset)
{
    recordOverlay.setTarget (this, canvasArea, topInset);

    // The card has the editor's bounds even while hidden, so that a prompt can show at once.
    promptDialog.setBounds (getLocalBounds());
    if (promptDialog.isVisible())
        promptDialog.toFront (! promptDialog.hasKeyboardFocus (true));
}

void AudioPluginAudioProcessorEditor::showPermissionNotice (int kind)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto* notice = findPermissionNotice (kind);
    if (notice == nullptr)
        return;

    const auto message = juce::String (notice->message) + " Enable it, then restart Sonolume.";
    promptDialog.setBounds (getLocalBounds());
    if (notice->settingsPage != nullptr && openSettingsPage)
        promptDialog.showNotice (notice->title, message,
                                 "Open Settings", [this, page = juce::String (notice->settingsPage)]
                                 {
                                     if (openSettingsPage)
                                         openSettingsPage (page);
                                 },
                                 "Not now", {});
    else
        promptDialog.showNotice (notice->title, message, "OK", {}, "Dismiss", {});
}

void AudioPluginAudioProcessorEditor::showPendingPermissionNotice()
{
    // While the card shows, a notice waits in the processor (and holds back later ones).
    if (promptDialog.isVisible())
        return;

    int kind = AudioPluginAudioProcessor::noPermissionNotice;
    if (audioProcessor.takePermissionNotice (kind))
        showPermissionNotice (kind);
}
