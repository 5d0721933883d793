/*
 * Polls the processor's recording flag and turns each change into callbacks. A start passes on
 * only the flag, while an end also runs takeEnded for the file and the size limit. That limit
 * message and the error polled by showVideoError both go through setStatus, so the stored status
 * and the callback match.
 */
#include "editor/recording/VideoTakeWatch.h"
#include "editor/bars/RecordOverlay.h"
#include "processor/Processor.h"

VideoTakeWatch::VideoTakeWatch (AudioPluginAudioProcessor& processor, RecordOverlay& overlay)
    : audioProcessor (processor), recordOverlay (overlay)
{
}

void VideoTakeWatch::followVideoTake()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& takes = audioProcessor.takes;
    const bool running = takes.videoRingActive;
    if (running == wasRunning)
    {
        // Between takes: a take that fails keeps the processor's last file, which must not be
        // announced again as this take's.
        if (! running)
            fileBeforeTake = takes.getLastVideoFile();
        return;
    }

    wasRunning = running;
    if (onVideoRecordingChanged)
        onVideoRecordingChanged (running);
    if (! running)
        takeEnded();
}

void VideoTakeWatch::takeEnded()
{
    auto& takes = audioProcessor.takes;
    const auto file = takes.getLastVideoFile();
    // A failed take leaves the earlier file in place: with a.mp4 known before it, a.mp4 comes back
    // and nothing is announced.
    if (file != fileBeforeTake && file != juce::File() && onVideoSaved)
        onVideoSaved (file);
    fileBeforeTake = file;

    if (takes.takeSizeLimitStop())
    {
        const auto text = "Stopped at the " + juce::String (audioProcessor.settings.videoMaxSizeMB) + " MB size limit";
        setStatus (text, false);
        recordOverlay.showToast (text, RecordOverlay::noticeMs);
    }
}

void VideoTakeWatch::showVideoError()
{
    JUCE_ASSERT_MESSAGE_THREAD
    juce::String message;
    if (audioProcessor.takes.takeVideoError (message))
        setStatus (message, true);
}

void VideoTakeWatch::setStatus (const juce::String& text, bool highlighted)
{
    // Stored before the callback and even without one, so getStatusText is already current inside
    // it.
    statusText = text;
    statusHighlighted = highlighted;
    if (onVideoStatus)
        onVideoStatus (text, highlighted);
}
