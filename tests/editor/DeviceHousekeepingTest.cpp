#include "editor/DeviceHousekeeping.h"
#include "tests/LogWatch.h"
#include "tests/editor/WrapperDevices.h"
#include "tests/processor/MakeProcessor.h"

#include <gtest/gtest.h>

// The device housekeeping on its own, with a processor and the wrapper's devices but no editor.

namespace
{
using testsupport::standalone;
using testsupport::plugin;

struct Housekeeping
{
    explicit Housekeeping (juce::AudioProcessor::WrapperType wrapper)
        : processor (testsupport::makeProcessor (wrapper)), devices (*processor, clock)
    {
        clock.wallClockMs = [this] { return wallClockMs; };
        devices.onDevicesChanged = [this] { ++changes; };
    }

    juce::int64 wallClockMs = 1700000000000;
    EditorClock clock;
    std::unique_ptr<AudioPluginAudioProcessor> processor;
    DeviceHousekeeping devices;
    int changes = 0;
};
} // namespace

TEST (DeviceHousekeeping, TheWatchdogRestartsAFrozenDeviceEvery48ChecksAtMostThreeTimes)
{
    WrapperDevices wrapper ({ "Speakers" });
    wrapper.audio.open ("Speakers");
    Housekeeping h (standalone);
    const LogWatch log;

    for (int tick = 0; tick < 48 * 5; ++tick)
        h.devices.watchAudioCallback();

    EXPECT_EQ (log.newLinesStartingWith ("Audio: callback is not advancing").size(), 3);
    EXPECT_EQ (wrapper.type().devicesCreated - 1, 3);
}

TEST (DeviceHousekeeping, AWallClockGapOfMoreThanFiveSecondsReleasesTheNotesOnce)
{
    struct Case { juce::int64 gapMs; bool resumes; };
    for (const auto& c : { Case { 16, false }, Case { 5000, false }, Case { 5001, true }, Case { 60000, true } })
    {
        Housekeeping h (plugin);
        h.devices.checkForStall();
        h.processor->noteTracker.panicRequested = false;
        const LogWatch log;

        h.wallClockMs += c.gapMs;
        h.devices.checkForStall();
        h.wallClockMs += 16;
        h.devices.checkForStall();

        EXPECT_EQ (log.newLinesStartingWith ("Resumed after a ").size(), c.resumes ? 1 : 0) << c.gapMs << " ms";
        EXPECT_EQ (h.processor->noteTracker.panicRequested.load(), c.resumes) << c.gapMs << " ms";
    }
}

TEST (DeviceHousekeeping, APinOrAMidiInputChoiceTellsTheSourceControlsOnlyWhereThereAreDevices)
{
    {
        WrapperDevices wrapper ({ "Speakers", "Headphones" });
        wrapper.midi.addInput ("Keys A", "id-a");
        Housekeeping h (standalone);

        h.devices.setPinnedOutputDevice ("Headphones");
        EXPECT_EQ (h.processor->settings.audioOutputDevicePin, "Headphones");
        EXPECT_EQ (h.changes, 1);

        h.devices.setMidiInputEnabled ("id-a", true);
        EXPECT_TRUE (wrapper.midiEnabled ("id-a"));
        EXPECT_EQ (h.changes, 2);
    }
    {
        Housekeeping h (plugin);
        h.devices.setMidiInputEnabled ("id-a", true);
        EXPECT_EQ (h.changes, 0) << "the host manages the plug-in's devices";
    }
}
