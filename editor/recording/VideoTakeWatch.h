#pragma once
#include <juce_core/juce_core.h>

#include <functional>

class AudioPluginAudioProcessor;
class RecordOverlay;

// The editor's watch over video takes, whose end and errors arrive on the recorder's threads: on
// the heartbeat after a take ends it reports the saved file, a stop at the size limit and an
// error text, and keeps the last status for the options page. Message thread only.
class VideoTakeWatch
{
public:
    VideoTakeWatch (AudioPluginAudioProcessor& processor, RecordOverlay& recordOverlay);

    //==============================================================================
    // Heartbeat steps, in their order within a tick.
    /** A take that started or ended: the recording flag, and after the end its file and a stop at
        the size limit. A take that saved nothing new announces nothing. */
    void followVideoTake();
    /** An error the take left: the status text, highlighted. */
    void showVideoError();

    //==============================================================================
    /** The last status text given to onVideoStatus, for an options page opened later. */
    const juce::String& getStatusText() const noexcept { return statusText; }
    bool isStatusHighlighted() const noexcept { return statusHighlighted; }

    std::function<void (bool running)> onVideoRecordingChanged;
    /** A take's new file (the saved-file report of kind video). */
    std::function<void (const juce::File& file)> onVideoSaved;
    std::function<void (const juce::String& text, bool highlighted)> onVideoStatus;

private:
    void takeEnded();
    void setStatus (const juce::String& text, bool highlighted);

    AudioPluginAudioProcessor& audioProcessor;
    RecordOverlay& recordOverlay;

    bool wasRunning = false;
    /** The last file known before the running take started. */
    juce::File fileBeforeTake;
    juce::String statusText;
    bool statusHighlighted = false;

    JUCE_DECLARE_NON_COPYABLE (VideoTakeWatch)
};
