#include "editor/Editor.h"
#include "processor/Processor.h"

#include <utility>

// The editor's side of update checks: the processor's updater outlives editors, so only the first
// standalone editor sets the library up, and each editor takes the answers while it lives.

void AudioPluginAudioProcessorEditor::setUpUpdateChecks()
{
    auto& updater = audioProcessor.autoUpdater;
    updater.onUpdateFound = [this] { showUpdateNotice(); };

    // The plug-in leaves the update library to the standalone program.
    if (audioProcessor.isStandalone() && ! updater.isInitialised())
        updater.initialise();
}

void AudioPluginAudioProcessorEditor::disconnectUpdateCallbacks()
{
    auto& updater = audioProcessor.autoUpdater;
    updater.onUpdateFound = nullptr;
    updater.onNoUpdate = nullptr;
    updater.onError = nullptr;
}

void AudioPluginAudioProcessorEditor::checkForUpdates()
{
    auto& updater = audioProcessor.autoUpdater;
    if (updater.isInitialised())
        updater.checkWithUi();
    else
        recordOverlay.showToast ("Update checks are not available in this build.", RecordOverlay::noticeMs);
}

void AudioPluginAudioProcessorEditor::showUpdateNotice()
{
    // Every answer counts, but the toast shows once in an editor's life.
    if (! std::exchange (updateNoticeShown, true))
        recordOverlay.showToast ("A new version of Sonolume is available - see Settings", RecordOverlay::noticeMs);
}
