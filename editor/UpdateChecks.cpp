/*
 * Passes the updater's answers on as a toast and callbacks: a found update goes to onUpdateFound,
 * the other outcomes to onCheckEnded. The handlers hold a pointer to this object, so disconnect
 * has to run before it is destroyed.
 */
#include "editor/UpdateChecks.h"
#include "editor/bars/RecordOverlay.h"
#include "processor/Processor.h"

#include <utility>

UpdateChecks::UpdateChecks (AudioPluginAudioProcessor& processor, RecordOverlay& overlay)
    : audioProcessor (processor), recordOverlay (overlay)
{
}

void UpdateChecks::connect()
{
    auto& updater = audioProcessor.autoUpdater;
    // Set before initialise(), so that an answer during it already finds its handler.
    updater.onUpdateFound = [this] { showUpdateNotice(); };
    updater.onNoUpdate = [this] { checkEnded(); };
    updater.onError = [this] { checkEnded(); };

    // The plug-in leaves the update library to the standalone program.
    if (audioProcessor.isStandalone() && ! updater.isInitialised())
        updater.initialise();
}

void UpdateChecks::disconnect()
{
    auto& updater = audioProcessor.autoUpdater;
    // The updater belongs to the processor, so it can outlive this object.
    updater.onUpdateFound = nullptr;
    updater.onNoUpdate = nullptr;
    updater.onError = nullptr;
}

void UpdateChecks::checkForUpdates()
{
    auto& updater = audioProcessor.autoUpdater;
    if (updater.isInitialised())
        updater.checkWithUi();
    else
    {
        recordOverlay.showToast ("Update checks are not available in this build.", RecordOverlay::noticeMs);
        // No check ran, but whoever waits for its end must still be told.
        checkEnded();
    }
}

void UpdateChecks::checkEnded()
{
    if (onCheckEnded)
        onCheckEnded();
}

void UpdateChecks::showUpdateNotice()
{
    // Every answer counts, but the toast shows once in an editor's life.
    if (! std::exchange (updateNoticeShown, true))
        recordOverlay.showToast ("A new version of Sonolume is available - see Settings", RecordOverlay::noticeMs);
    if (onUpdateFound)
        onUpdateFound();
}
