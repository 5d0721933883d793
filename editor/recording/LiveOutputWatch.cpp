/*
 * Keeps the live output in step with the settings, by at most one start or stop per heartbeat.
 * followLiveOutputSetting compares what is wanted with what runs; start and stop leave their
 * outcome in lastError and runningAlphaMode, which the status line and the next heartbeat read.
 * The status goes to a receiver, so the same text can serve more than one caller.
 */
#include "editor/recording/LiveOutputWatch.h"
#include "capture/video/LiveOutput.h"
#include "editor/recording/LiveOutputStatus.h"
#include "editor/window/StandaloneWindowController.h"
#include "engine/support/Log.h"
#include "processor/Processor.h"

LiveOutputWatch::LiveOutputWatch (AudioPluginAudioProcessor& processor, juce::Component& editorToCapture,
                                  StandaloneWindowController& windowController)
    : audioProcessor (processor), editor (editorToCapture), window (windowController)
{
}

void LiveOutputWatch::followLiveOutputSetting()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! window.isAttached())
        return;

    const auto& settings = audioProcessor.settings;
    const auto wanted = settings.syphonEnabled && isLiveOutputAvailable();
    const auto running = audioProcessor.takes.isLiveOutputRunning();
    if (! wanted && ! running)
        return;

    if (wanted && ! running)
        start();
    else if (! wanted)
        stop();
    else if (settings.syphonAlphaMode != runningAlphaMode)
    {
        // Stopped on this tick, started again with the new mode on the next.
        stop();
        logLine (getLiveOutputName() + ": restarting for an alpha-mode change.");
    }
    else
    {
        // The crop is renewed on each steady heartbeat, so it follows the title bar's height.
        // Status is built here only while the options page shows; a start or stop reports it
        // regardless.
        audioProcessor.takes.setLiveOutputTopCrop (window.sizing.getTitleBarHeight());
        if (! (isOptionsShowing && isOptionsShowing()))
            return;
    }
    refreshLiveOutputStatus();
}

void LiveOutputWatch::start()
{
    auto& settings = audioProcessor.settings;
    // An editor without a top-level component, peer or native handle counts as a failed start,
    // with the general message below.
    auto* topLevel = editor.getTopLevelComponent();
    auto* peer = topLevel != nullptr ? topLevel->getPeer() : nullptr;
    auto* handle = peer != nullptr ? peer->getNativeHandle() : nullptr;

    juce::String error;
    if (handle != nullptr && audioProcessor.takes.startLiveOutput (handle, window.sizing.getTitleBarHeight(), error))
    {
        lastError.clear();
        runningAlphaMode = settings.syphonAlphaMode;
    }
    else
    {
        // Switched off so that the next heartbeat does not try the failing start again; the error
        // stays for the status line.
        settings.syphonEnabled = false;
        lastError = error.isNotEmpty() ? error : "Could not start " + getLiveOutputName() + ".";
        logLine (getLiveOutputName() + ": " + lastError);
    }
}

void LiveOutputWatch::stop()
{
    audioProcessor.takes.stopLiveOutput();
    runningAlphaMode = -1;
}

void LiveOutputWatch::refreshLiveOutputStatus()
{
    refreshLiveOutputStatus (onLiveOutputState);
}

void LiveOutputWatch::refreshLiveOutputStatus (const StateReceiver& receiver) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! receiver)
        return;
    const auto& settings = audioProcessor.settings;
    const auto available = isLiveOutputAvailable();
    const auto mode = juce::jlimit (0, 2, settings.syphonAlphaMode);
    receiver (settings.syphonEnabled, available, mode, describeLiveOutput (available, lastError, audioProcessor.takes.getLiveOutput(), mode));
}
