/*
 * Looks after the standalone program's devices in small steps, each with its own tick counter. The
 * stall check compares wall-clock times and, after a long gap, resets state that the output, MIDI
 * and callback checks work from. Output pin, MIDI inputs and audio input are looked at every 60
 * ticks, the callback watchdog at each call. User actions go through the same pin and MIDI
 * helpers, and device changes are passed on through onDevicesChanged.
 */
#include "editor/DeviceHousekeeping.h"
#include "engine/support/Log.h"
#include "processor/Processor.h"
#include "processor/StandaloneDeviceManagerHook.h"

namespace
{
constexpr int deviceCheckPeriodTicks = 60;     // about once a second
constexpr juce::int64 stallGapMs = 5000;
// About a minute, at the rate where 60 ticks are about a second.
constexpr int statisticsPeriodTicks = 3600;
// A panic is only requested through a flag, so its count is read after this delay rather than at
// once.
constexpr int stuckNoteReportDelayMs = 150;

juce::String stuckNotesReport (int released)
{
    if (released <= 0)
        return "No stuck notes";
    return "Released " + juce::String (released) + (released == 1 ? " stuck note" : " stuck notes");
}
} // namespace

DeviceHousekeeping::DeviceHousekeeping (AudioPluginAudioProcessor& processor, const EditorClock& clockToRead)
    : audioProcessor (processor), clock (clockToRead), outputPin (processor), callbackWatchdog (processor, clockToRead)
{
}

void DeviceHousekeeping::devicesChanged()
{
    if (onDevicesChanged)
        onDevicesChanged();
}

//==============================================================================
void DeviceHousekeeping::logAudioOutputStatus()
{
    if (auto* manager = findStandaloneDeviceManager())
        outputPin.logStatus (*manager);
}

bool DeviceHousekeeping::applyPinnedOutputDevice()
{
    auto* manager = findStandaloneDeviceManager();
    // False without a device manager too, so callers take that as nothing changed.
    return manager != nullptr && outputPin.apply (*manager);
}

void DeviceHousekeeping::setPinnedOutputDevice (const juce::String& name)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // The user's choice ends a pending adoption; otherwise the save would leave the pin out.
    audioProcessor.settings.adoptOutputPinPending = false;
    audioProcessor.settings.audioOutputDevicePin = name;
    audioProcessor.saveGlobalPrefs();
    outputPin.resetFailures();
    applyPinnedOutputDevice();
    // Called whatever the apply returned, since the pin itself has changed; the periodic check
    // calls it only when the apply reports true.
    devicesChanged();
}

void DeviceHousekeeping::reconcileMidiInputs()
{
    if (auto* manager = findStandaloneDeviceManager())
        if (midiInputs.reconcile (*manager, audioProcessor.soundSources.hardwareMidiOutId))
            devicesChanged();
}

void DeviceHousekeeping::setMidiInputEnabled (const juce::String& identifier, bool enabled)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* manager = findStandaloneDeviceManager();
    if (manager == nullptr || identifier.isEmpty())
        return;

    midiInputs.setEnabled (*manager, identifier, enabled);
    devicesChanged();
}

// Notes held through the gap are released by the panic: a device-manager input is only disabled
// when it vanished, which does not release its notes by itself.
void DeviceHousekeeping::resumeAfterGap (juce::int64 gapMilliseconds)
{
    logLine ("Resumed after a " + juce::String ((double) gapMilliseconds / 1000.0, 1)
             + " s gap (sleep or stall) -- releasing notes and re-reconciling devices");
    audioProcessor.noteTracker.panicRequested = true;
    callbackWatchdog.reset();
    outputPin.forgetAttempts();
    // The periodic checks count from zero again, so the next output and MIDI checks come a full 60
    // ticks after the gap.
    pinCheckTicks = 0;
    midiTicks = 0;
    midiInputs.forgetKnownInputs();
}

// Overlapping resets each count what was released between their own start and report.
void DeviceHousekeeping::resetStuckNotes()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto before = audioProcessor.noteTracker.panicReleasedCount.load();
    audioProcessor.noteTracker.panicRequested = true;
    juce::Timer::callAfterDelay (stuckNoteReportDelayMs, [weak = juce::WeakReference<DeviceHousekeeping> (this), before]
    {
        // The object may be destroyed during the delay; the weak reference then gives null and no
        // report is made.
        if (auto* alive = weak.get())
            alive->reportReleasedNotes (before);
    });
}

void DeviceHousekeeping::reportReleasedNotes (juce::uint32 countBefore)
{
    // Unsigned subtraction stays right when the counter wraps: from 4294967295 to 2 gives 3.
    const auto released = (int) (audioProcessor.noteTracker.panicReleasedCount.load() - countBefore);
    logLine ("Panic: released " + juce::String (released) + " note(s)");
    if (onStuckNotesReport)
        onStuckNotesReport (stuckNotesReport (released));
}

//==============================================================================
void DeviceHousekeeping::checkForStall()
{
    const auto now = clock.wallClockMs();
    // Zero means no tick has been timed yet, so the first call cannot pass for a gap. After a tick
    // at 10000 ms, one at 15000 is still on time and one at 15001 resumes.
    if (lastTickTime != 0 && now - lastTickTime > stallGapMs)
        resumeAfterGap (now - lastTickTime);
    lastTickTime = now;
}

void DeviceHousekeeping::checkOutputDevice()
{
    const auto firstTick = ! firstTickDone;
    firstTickDone = true;
    // The first call checks at once and leaves the counter alone; the next check follows 60 calls
    // later.
    if (! firstTick && ++pinCheckTicks % deviceCheckPeriodTicks != 0)
        return;

    // The take is asked about first, so that the pin is not applied while one runs. A check
    // skipped this way is not made up for, but waits for the next period.
    if (! audioProcessor.takes.isAnyTakeRunning() && applyPinnedOutputDevice())
        devicesChanged();
    // Logged after the pin was applied, so that the line describes the outcome.
    if (firstTick)
        logAudioOutputStatus();
}

void DeviceHousekeeping::watchAudioCallback()
{
    // Needs a call on each heartbeat tick, as the watchdog measures a stall by counting its calls.
    callbackWatchdog.tick();
}

void DeviceHousekeeping::reconcileMidiInputsWhenDue()
{
    if (++midiTicks % deviceCheckPeriodTicks == 0)
        reconcileMidiInputs();
}

void DeviceHousekeeping::keepInputOpenWhenDue()
{
    if (++inputTicks % deviceCheckPeriodTicks == 0)
        audioProcessor.externalSources.keepInputOpen();
}

void DeviceHousekeeping::logBridgeStatistics()
{
    const auto& bridge = audioProcessor.routing.audioBridge;
    // The counter advances before the sources are looked at, so enabling one does not shift when
    // the lines are due.
    if (++statisticsTicks % statisticsPeriodTicks != 0 || ! bridge.anyExternalSourceEnabled())
        return;

    // Slot 0 is left out of the report.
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
