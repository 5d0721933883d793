/*
 * Explains refused permissions in the prompt card and keeps the card and the record overlay fitted
 * to the editor. A notice kind waits in the processor until showPendingPermissionNotice finds the
 * card free and takes it; showPermissionNotice then looks up its text in a fixed table and picks
 * the buttons. The settings button calls openSettingsPage, which can be replaced or empty.
 */
#include "editor/Overlays.h"
#include "engine/support/Log.h"
#include "processor/Processor.h"

namespace
{
struct PermissionNotice
{
    int kind;
    const char* title;
    // Ends with a full stop, because showPermissionNotice appends a sentence.
    const char* message;
    const char* settingsPage;   // null: the system has no page for it
};

constexpr PermissionNotice permissionNotices[] = {
    { ExternalSources::microphoneNotice, "Sonolume can't use the microphone",
      "Sonolume needs microphone access to meter and record from an audio input. Your system hasn't granted it, "
      "so the input source stayed off.",
      "ms-settings:privacy-microphone" },
    { ExternalSources::desktopAudioNotice, "Sonolume can't capture desktop audio",
      "Capturing what other apps are playing needs system audio-recording permission. Your system hasn't granted "
      "it, so the Desktop source stayed off.",
      "ms-settings:privacy-microphone" },
    { ExternalSources::screenRecordingNotice, "Sonolume can't record video",
      "Recording the Sonolume window needs screen-recording permission. Your system hasn't granted it, so the "
      "take didn't start.",
      nullptr },
};

// Returns null for a kind that has no row in the table.
const PermissionNotice* findPermissionNotice (int kind)
{
    for (const auto& notice : permissionNotices)
        if (notice.kind == kind)
            return &notice;
    return nullptr;
}
} // namespace

Overlays::Overlays (AudioPluginAudioProcessor& processor, juce::Component& editorToCover)
    : audioProcessor (processor), editor (editorToCover)
{
    editor.addChildComponent (promptDialog);
    editor.addChildComponent (recordOverlay);
    openSettingsPage = [] (const juce::String& address)
    {
        logLine ("Open Settings: no settings page for " + address + " on this system.");
    };
}

void Overlays::layOut (juce::Rectangle<int> canvasArea, int topInset)
{
    recordOverlay.setTarget (&editor, canvasArea, topInset);

    // The card has the editor's bounds even while hidden, so that a prompt can show at once.
    promptDialog.setBounds (editor.getLocalBounds());
    // The card takes the keyboard only if neither it nor a child has it, so resizing the editor
    // does not pull the caret out of the name field.
    if (promptDialog.isVisible())
        promptDialog.toFront (! promptDialog.hasKeyboardFocus (true));
}

void Overlays::showPermissionNotice (int kind)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto* notice = findPermissionNotice (kind);
    if (notice == nullptr)
        return;

    const auto message = juce::String (notice->message) + " Enable it, then restart Sonolume.";
    logLine ("Permission notice: " + juce::String (notice->title));
    // Covers a notice that comes before the first layOut.
    promptDialog.setBounds (editor.getLocalBounds());
    // Without a page or a way to open it, the card offers no settings button.
    if (notice->settingsPage != nullptr && openSettingsPage)
        promptDialog.showNotice (notice->title, message,
                                 "Open Settings", [this, page = juce::String (notice->settingsPage)]
                                 {
                                     // Checked again, since the public callback can be cleared
                                     // while the card shows.
                                     if (openSettingsPage)
                                         openSettingsPage (page);
                                 },
                                 "Not now", {});
    else
        promptDialog.showNotice (notice->title, message, "OK", {}, "Dismiss", {});
}

void Overlays::showPendingPermissionNotice()
{
    // While the card shows, a notice waits in the processor (and holds back later ones).
    if (promptDialog.isVisible())
        return;

    // Taken only once the card is free; taking it earlier would lose the notice.
    int kind = ExternalSources::noPermissionNotice;
    if (audioProcessor.externalSources.takePermissionNotice (kind))
        showPermissionNotice (kind);
}
