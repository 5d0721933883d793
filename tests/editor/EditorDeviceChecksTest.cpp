#include "tests/LogWatch.h"
#include "tests/editor/EditorHarness.h"
#include "tests/editor/WrapperDevices.h"

#include <gtest/gtest.h>

// The heartbeat's device checks on the test clock: the output device on ticks 1, 31, 91, 151 ...,
// the MIDI inputs on every 60th tick, and both started afresh after a long gap.

namespace
{
using testsupport::standalone;

/** A pinned output that refuses to open, so that every check that tries it leaves a line. */
struct FailingPin
{
    FailingPin() : devices ({ "Speakers", "USB DAC" })
    {
        devices.type().failing = { "USB DAC" };
        harness.processor->settings.audioOutputDevicePin = "USB DAC";
    }

    /** Ticks once with a moving audio callback (no watchdog restarts); whether a switch was tried. */
    bool tickTriesASwitch()
    {
        const LogWatch log;
        ++harness.processor->routing.audioCallbackCount;
        harness.tick();
        return ! log.newLinesStartingWith ("Audio output: FAILED").isEmpty();
    }

    /** The ticks, counted from 1, among the next count on which a switch was tried. */
    std::vector<int> switchTicks (int count, int first = 1)
    {
        std::vector<int> ticks;
        for (int tick = first; tick < first + count; ++tick)
            if (tickTriesASwitch())
                ticks.push_back (tick);
        return ticks;
    }

    WrapperDevices devices;
    EditorHarness harness { standalone };
};
} // namespace

TEST (EditorDeviceChecks, ChecksTheOutputOnTicks1And31ThenEvery60UntilFiveAttemptsFailed)
{
    FailingPin pin;
    const LogWatch log;
    EXPECT_EQ (pin.switchTicks (400), (std::vector<int> { 1, 31, 91, 151, 211 }));
    EXPECT_EQ (log.newLinesStartingWith ("Audio output: (no device open) [pinned: USB DAC]").size(), 1)
        << "the status line follows the first check";
}

TEST (EditorDeviceChecks, NeverSwitchesTheOutputWhileATakeRuns)
{
    FailingPin pin;
    pin.harness.processor->takes.midiTakeRecorder.recording = true;
    EXPECT_TRUE (pin.switchTicks (200).empty());

    pin.harness.processor->takes.midiTakeRecorder.recording = false;
    EXPECT_EQ (pin.switchTicks (100, 201), (std::vector<int> { 211, 271 }));
}

TEST (EditorDeviceChecks, ReconcilesTheMidiInputsOnEvery60thTick)
{
    WrapperDevices devices;
    devices.midi.addInput ("Keys", "id-keys");
    EditorHarness harness (standalone);
    const LogWatch log;

    harness.tick (59);
    EXPECT_FALSE (devices.midiEnabled ("id-keys"));
    harness.tick();
    EXPECT_TRUE (devices.midiEnabled ("id-keys"));
    EXPECT_EQ (harness.editor->topBar.sources.midiInButton.getButtonText(), "Keys");

    devices.midi.addInput ("Pads", "id-pads");
    harness.tick (59);
    EXPECT_FALSE (devices.midiEnabled ("id-pads"));
    harness.tick();
    EXPECT_TRUE (devices.midiEnabled ("id-pads"));
    EXPECT_EQ (harness.editor->topBar.sources.midiInButton.getButtonText(), "2 MIDI in");
    EXPECT_EQ (log.newLinesStartingWith ("MIDI: "),
               juce::StringArray ({ "MIDI: enabled input 'Keys'", "MIDI: enabled input 'Pads'" }));
}

TEST (EditorDeviceChecks, AGapReleasesTheNotesAndStartsBothChecksAfresh)
{
    FailingPin pin;
    pin.devices.midi.addInput ("Keys", "id-keys");
    EXPECT_EQ (pin.switchTicks (100), (std::vector<int> { 1, 31, 91 }));
    pin.harness.processor->noteTracker.panicRequested = false;

    const LogWatch log;
    pin.harness.wallClockMs += 10000;
    EXPECT_FALSE (pin.tickTriesASwitch()) << "tick 101";
    EXPECT_EQ (log.newLinesStartingWith ("Resumed after a "),
               juce::StringArray ("Resumed after a 10.0 s gap (sleep or stall) -- releasing notes and re-reconciling devices"));
    EXPECT_TRUE (pin.harness.processor->noteTracker.panicRequested.load());

    // Both counters restarted on tick 101: the checks of ticks 120 and 151 move to tick 160.
    EXPECT_EQ (pin.switchTicks (58, 102), std::vector<int>());
    EXPECT_TRUE (log.newLinesStartingWith ("MIDI: ").isEmpty());
    EXPECT_TRUE (pin.tickTriesASwitch()) << "tick 160";

    // The known list was cleared: the input that stayed enabled is taken up again.
    EXPECT_EQ (log.newLinesStartingWith ("MIDI: "), juce::StringArray ("MIDI: enabled input 'Keys'"));
}
