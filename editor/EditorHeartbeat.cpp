/*
 * Runs the editor's periodic work from one timer callback, about every 16 ms: it notices stalls,
 * revives the audio device, saves the layout when due and passes recording state and notes on. The
 * steps defined here keep a counter, a deadline or the last seen value between ticks and act only
 * when a period ends or a value changes. The stall check comes first, so that a long gap resets
 * the device counters before the device checks use them in the same tick.
 */
#include "editor/Editor.h"
#include "editor/window/OptionsButtonHook.h"
#include "processor/StandaloneDeviceManagerHook.h"
#include "engine/support/Log.h"
#include "processor/Processor.h"

namespace
{
constexpr juce::int64 stallGapMs = 5000;
constexpr int watchdogTicks = 48;   // 768 ms without an audio callback
constexpr int maxDeviceRestarts = 3;
constexpr int statisticsPeriodTicks = 3600;
} // namespace

void AudioPluginAudioProcessorEditor::timerCallback()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto standalone = audioProcessor.isStandalone();

    checkForStall();
    configureWindowWhenDue();
    followTransparencySetting();
    colourCanvasBackdrop();
    updateChromeVisibility();
    if (standalone)
    {
        checkOutputDevice();
        watchAudioCallback();
    }
    saveLayoutWhenDue();
    canvas->tickWidgets();
    followRecordingState();
    updateStatusBar();
    followMetronomeTempo();
    followLoadedMidiFile();
    if (standalone)
    {
        hideWrapperOptionsButton();
        reconcileMidiInputsWhenDue();
    }
    takeFocusForShortcuts();
    logBridgeStatistics();
    showPendingPermissionNotice();
    publishGlobalNotes();
}

void AudioPluginAudioProcessorEditor::checkForStall()
{
    // A lastTickTime of 0 means there was no earlier tick to compare with. A clock set back gives
    // a negative gap, which is ignored.
    const auto now = clock.wallClockMs();
    if (lastTickTime != 0 && now - lastTickTime > stallGapMs)
        resumeAfterGap (now - lastTickTime);
    lastTickTime = now;
}

// stallTicks counts ticks without a new callback, so restarts fall on ticks 48, 96 and 144 and
// then stop; one new callback gives all three attempts back. While a take runs the count goes on,
// but nothing is restarted.
void AudioPluginAudioProcessorEditor::watchAudioCallback()
{
    const auto count = audioProcessor.audioCallbackCount.load();
    if (count != lastCallbackCount)
    {
        stallTicks = 0;
        restartAttempts = 0;
    }
    else if (++stallTicks % watchdogTicks == 0 && restartAttempts < maxDeviceRestarts
             && ! audioProcessor.isAnyTakeRunning())
    {
        restartStalledAudioDevice();
    }
    lastCallbackCount = count;
}

// A routing change asked for during a take is applied once the take ends.
void AudioPluginAudioProcessorEditor::followRecordingState()
{
    const auto recording = audioProcessor.isAnyTakeRunning();
    if (recording == wasRecording)
        return;

    wasRecording = recording;
    if (! recording)
        audioProcessor.applyRecordTracksIfIdle();
}

void AudioPluginAudioProcessorEditor::restartStalledAudioDevice()
{
    ++restartAttempts;
    logLine ("Audio: callback is not advancing -- forcing a device close+reopen (attempt "
             + juce::String (restartAttempts) + "/" + juce::String (maxDeviceRestarts) + ")");

    if (auto* deviceManager = findStandaloneDeviceManager())
    {
        // The close must come first: restartLastAudioDevice does nothing while a device is still
        // open.
        deviceManager->closeAudioDevice();
        deviceManager->restartLastAudioDevice();
    }
}

void AudioPluginAudioProcessorEditor::saveLayoutWhenDue()
{
    // A deadline of 0 means that no save is pending.
    if (autosaveDeadline == 0 || clock.millisecondCounter() < autosaveDeadline)
        return;

    saveWorkingLayoutNow();
}

void AudioPluginAudioProcessorEditor::saveWorkingLayoutNow()
{
    // Cleared so that one change leads to one save and not to another on each later tick.
    autosaveDeadline = 0;
    canvas->saveWorkingLayout();
}

void AudioPluginAudioProcessorEditor::hideWrapperOptionsButton()
{
    // The wrapper may add its button late: retried every tick until it is found.
    if (! optionsButtonHidden && hideOptionsButtonHook != nullptr)
        optionsButtonHidden = hideOptionsButtonHook (getTopLevelComponent());
}

void AudioPluginAudioProcessorEditor::logBridgeStatistics()
{
    const auto& bridge = audioProcessor.audioBridge;
    // The increment comes before the ||, so the count goes on even with no external source
    // enabled; 3600 ticks are about 58 seconds.
    if (++statisticsTicks % statisticsPeriodTicks != 0 || ! bridge.anyExternalSourceEnabled())
        return;

    for (int source = 1; source < AudioBridge::numSlots; ++source)
    {
        if (! bridge.isEnabled (source))
            continue;

        const auto stats = bridge.getSourceStats (source);
        logLine ("Capture source " + juce::String (source) + ": underruns=" + juce::String (stats.underruns)
                 + " trims=" + juce::String (stats.trims) + " overruns=" + juce::String (stats.overruns)
                 + " cushion=" + juce::String (stats.cushion) + " fill=" + juce::String (stats.fill)
                 + " drift=" + juce::String (stats.driftPpm) + "ppm");
    }
}

void AudioPluginAudioProcessorEditor::publishGlobalNotes()
{
    auto sounding = audioProcessor.getSoundingNotes();
    auto held = audioProcessor.getHeldNotes();
    if (sounding == lastSounding && held == lastHeld)
        return;

    // Copied before the moves below, which may leave both lists empty.
    lastSounding = sounding;
    lastHeld = held;
    globalSnapshot = NoteSnapshot::fromNotes (std::move (sounding), std::move (held));
    canvas->pushNotes (globalSnapshot);
}
