#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

class AudioPluginAudioProcessor;
class RecordOverlay;

// The editor's side of update checks: the processor's updater outlives editors, so only the first
// standalone editor sets the library up, and each editor takes the answers while it lives.
// Message thread only.
class UpdateChecks
{
public:
    UpdateChecks (AudioPluginAudioProcessor& processor, RecordOverlay& recordOverlay);

    /** The answers come to this editor; the standalone program's first editor sets the library up. */
    void connect();
    void disconnect();

    /** A check with the update library's own windows; without the library, a toast says so. */
    void checkForUpdates();
    bool isUpdateNoticeShown() const noexcept { return updateNoticeShown; }

    /** An update was found (every answer, not only the first). */
    std::function<void()> onUpdateFound;
    /** A check ended without an update: none, an error, or no library to ask. */
    std::function<void()> onCheckEnded;

private:
    void showUpdateNotice();
    void checkEnded();

    AudioPluginAudioProcessor& audioProcessor;
    RecordOverlay& recordOverlay;
    bool updateNoticeShown = false;

    JUCE_DECLARE_NON_COPYABLE (UpdateChecks)
};
