/*
 * Drives the editor's timer callback by hand, on clocks the tests set, and checks the work it does
 * by tick count or by time: noticing a long gap, restarting a stalled audio device, building note
 * snapshots, logging statistics, saving the layout, hiding the options button and applying a
 * delayed routing change. Many tests count log lines gained since a LogWatcher was made, so the
 * watcher has to come before the ticks it should see. The watchdog tests also count how often a
 * device was created.
 */
#include "editor/window/OptionsButtonHook.h"
#include "tests/editor/EditorHarness.h"
#include "tests/editor/WrapperDevices.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::standalone;
using testsupport::plugin;
// Stops before the attempt number, so that it counts all attempts as it stands, and one particular
// attempt with "1/3)" or the like added.
const juce::String restartLine = "Audio: callback is not advancing -- forcing a device close+reopen (attempt ";

// The wrapper's device manager with an open output that the heartbeat's own checks leave alone;
// each forced restart closes that device and opens it again.
struct ScopedDeviceManagerHook
{
    ScopedDeviceManagerHook() { devices.audio.open ("Speakers"); }

    // The constructor's open created the first device, which is no restart: 4 devices created
    // means 3 restarts.
    int restarts() const { return devices.type().devicesCreated - 1; }

    WrapperDevices devices { juce::StringArray ("Speakers") };
};
} // namespace

TEST (EditorHeartbeat, ResumesOnceAfterAWallClockGapOfMoreThanFiveSeconds)
{
    struct Case { juce::int64 gapMs; juce::String expected; };
    // Exactly 5000 ms is still no gap, 5001 is. The message rounds to tenths of a second, so 5001
    // ms reads 5.0 and 93750 ms reads 93.8.
    const Case cases[] = {
        { 16, {} },
        { 5000, {} },
        { 5001, "Resumed after a 5.0 s gap (sleep or stall) -- releasing notes and re-reconciling devices" },
        { 10000, "Resumed after a 10.0 s gap (sleep or stall) -- releasing notes and re-reconciling devices" },
        { 93750, "Resumed after a 93.8 s gap" },
    };

    for (const auto& c : cases)
    {
        EditorHarness harness (plugin);
        // Gives the heartbeat the time from which the gap is measured.
        harness.tick();
        // Cleared here so that a true value afterwards can only come from the gap.
        harness.processor->noteTracker.panicRequested = false;

        const LogWatcher log;
        // tick() adds 16 ms before its callback, so the callback sees exactly gapMs: 4985 + 16 =
        // 5001. The two ticks after it are 16 ms apart and must not report the gap again.
        harness.wallClockMs += c.gapMs - 16;
        harness.tick (3);

        EXPECT_EQ (log.count ("Resumed after a "), c.expected.isEmpty() ? 0 : 1) << "gap " << c.gapMs;
        EXPECT_EQ (harness.processor->noteTracker.panicRequested.load(), c.expected.isNotEmpty()) << "gap " << c.gapMs;
        if (c.expected.isNotEmpty())
        {
            EXPECT_TRUE (log.newText().contains (c.expected)) << log.newText();
        }
    }
}

TEST (EditorHeartbeat, FirstTickIsNeverAGap)
{
    // The harness clock starts at 1700000000000, so a first tick measured from zero would log an
    // enormous gap.
    EditorHarness harness (plugin);
    const LogWatcher log;
    harness.tick();
    EXPECT_EQ (log.count ("Resumed after a "), 0);
    EXPECT_FALSE (harness.processor->noteTracker.panicRequested.load());
}

TEST (EditorHeartbeat, RestartsAFrozenAudioDeviceEvery48TicksAtMostThreeTimes)
{
    const ScopedDeviceManagerHook hook;
    EditorHarness harness (standalone);
    const LogWatcher log;

    // The callback counter does not move here, so every tick counts as stalled; 47 is one short of
    // a restart.
    harness.tick (47);
    EXPECT_EQ (log.count (restartLine), 0);

    harness.tick();
    EXPECT_EQ (log.count (restartLine + "1/3)"), 1);
    EXPECT_EQ (hook.restarts(), 1);

    harness.tick (48);
    EXPECT_EQ (log.count (restartLine + "2/3)"), 1);
    harness.tick (48);
    EXPECT_EQ (log.count (restartLine + "3/3)"), 1);

    // Five more periods bring no fourth attempt: the limit holds until the callback counter moves.
    harness.tick (48 * 5);
    EXPECT_EQ (log.count (restartLine), 3);
    EXPECT_EQ (log.count (restartLine + "4/3)"), 0);
    EXPECT_EQ (hook.restarts(), 3);

    // A moving callback counter starts the attempts again.
    ++harness.processor->routing.audioCallbackCount;
    // This tick sees the moved counter and clears the count, so the 47 after it are again one
    // short.
    harness.tick();
    harness.tick (47);
    EXPECT_EQ (log.count (restartLine), 3);
    harness.tick();
    // Two, because the watcher still counts the first attempt of the earlier round.
    EXPECT_EQ (log.count (restartLine + "1/3)"), 2);
    EXPECT_EQ (hook.restarts(), 4);
}

TEST (EditorHeartbeat, KeepsQuietWhileTheAudioCallbackAdvances)
{
    const ScopedDeviceManagerHook hook;
    EditorHarness harness (standalone);
    const LogWatcher log;

    for (int i = 0; i < 500; ++i)
    {
        // The counter moves on the first tick and every 40th after it, so at most 39 stalled ticks
        // come in a row, fewer than the 48 that force a restart.
        if (i % 40 == 0)
            ++harness.processor->routing.audioCallbackCount;
        harness.tick();
    }
    EXPECT_EQ (log.count (restartLine), 0);
    EXPECT_EQ (hook.restarts(), 0);
}

TEST (EditorHeartbeat, AGapRestartsTheWatchdogCount)
{
    const ScopedDeviceManagerHook hook;
    EditorHarness harness (standalone);
    const LogWatcher log;

    harness.tick (40);
    // The next tick finds the gap and drops the 40 stalled ticks counted so far; otherwise the
    // restart would come 8 ticks later. That tick is already the first of the new 48.
    harness.wallClockMs += 6000;
    harness.tick (47);
    EXPECT_EQ (log.count (restartLine), 0);
    harness.tick();
    EXPECT_EQ (log.count (restartLine + "1/3)"), 1);
}

TEST (EditorHeartbeat, ThePluginNeverRestartsTheHostsDevice)
{
    const ScopedDeviceManagerHook hook;
    EditorHarness harness (plugin);
    const LogWatcher log;

    // Four full periods, in which a standalone editor would have used up its three attempts.
    harness.tick (48 * 4);
    EXPECT_EQ (log.count (restartLine), 0);
    EXPECT_EQ (hook.restarts(), 0);
}

TEST (EditorHeartbeat, WatchdogLogsEvenWithoutADeviceManager)
{
    // No wrapper devices are set up here, so nothing can be reopened, yet the attempt is still
    // counted and logged.
    EditorHarness harness (standalone);
    const LogWatcher log;
    harness.tick (48);
    EXPECT_EQ (log.count (restartLine + "1/3)"), 1);
}

TEST (EditorHeartbeat, BuildsANoteSnapshotWhenEitherNoteListChanges)
{
    // pitchClasses are the sounding notes modulo 12 in note order, not sorted: 43, 59, 62, 65 give
    // 7, 11, 2, 5. A chordRoot of -1 with an empty name means no chord, as for a single note.
    struct Step { std::vector<int> sounding, held; std::vector<int> pitchClasses; int chordRoot; juce::String chordName; };
    const Step steps[] = {
        { { 60, 64, 67 }, { 60, 64, 67 }, { 0, 4, 7 }, 0, "C" },
        { { 60, 64, 67 }, { 64 }, { 0, 4, 7 }, 0, "C" },             // released keys held by the pedal
        { { 43, 59, 62, 65 }, { 43, 59, 62, 65 }, { 7, 11, 2, 5 }, 7, "G7" },
        { { 61 }, { 61 }, { 1 }, -1, "" },
        { {}, {}, {}, -1, "" },
    };

    EditorHarness harness (plugin);
    auto& processor = *harness.processor;
    const auto storeMask = [] (NoteMask& mask, const std::vector<int>& notes)
    {
        mask.store ([&] (int n) { return std::find (notes.begin(), notes.end(), n) != notes.end(); });
    };
    const auto asArray = [] (const std::vector<int>& v) { return juce::Array<int> (v.data(), (int) v.size()); };

    // The order of the steps matters: the second changes only the held notes, which shows that
    // this list alone is enough for a new snapshot.
    for (const auto& step : steps)
    {
        storeMask (processor.noteTracker.soundingMask, step.sounding);
        storeMask (processor.noteTracker.heldMask, step.held);
        harness.tick();

        const auto& snapshot = harness.editor->notes.getSnapshot();
        const auto label = juce::String (step.chordName) + " with " + juce::String ((int) step.held.size()) + " held";
        EXPECT_EQ (snapshot.sounding, asArray (step.sounding)) << label;
        EXPECT_EQ (snapshot.held, asArray (step.held)) << label;
        EXPECT_EQ (snapshot.pitchClasses, asArray (step.pitchClasses)) << label;
        EXPECT_EQ (snapshot.chordRoot, step.chordRoot) << label;
        EXPECT_EQ (snapshot.chord.name, step.chordName) << label;
    }
}

TEST (EditorHeartbeat, LogsTheBridgeStatisticsOfEachEnabledSourceEvery3600Ticks)
{
    for (const auto wrapper : { standalone, plugin })
    {
        EditorHarness harness (wrapper);
        auto& bridge = harness.processor->routing.audioBridge;
        bridge.setEnabled (2, true);
        bridge.setEnabled (5, true);
        const LogWatcher log;

        harness.tick (3599);
        EXPECT_EQ (log.count ("Capture source "), 0);
        harness.tick();
        EXPECT_EQ (log.count ("Capture source "), 2);
        EXPECT_EQ (log.count ("Capture source 2: underruns=0 trims=0 overruns=0 cushion=0 fill=0 drift=0ppm"), 1)
            << log.newText();
        EXPECT_EQ (log.count ("Capture source 5: "), 1);

        bridge.setEnabled (2, false);
        bridge.setEnabled (5, false);
        harness.tick (3600);
        // Still the two lines from before: the disabled sources add none in another full period.
        EXPECT_EQ (log.count ("Capture source "), 2);
    }
}

TEST (EditorHeartbeat, SavesTheLayoutHalfASecondAfterTheLastChange)
{
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    EXPECT_FALSE (editor.layouts.isLayoutSavePending());

    harness.counterMs = 10000;
    // This request alone would save at 10500; the one at 10400 moves that to 10900.
    editor.scheduleLayoutSave();
    harness.counterMs = 10400;
    editor.scheduleLayoutSave();

    struct Check { juce::uint32 at; bool pending; };
    for (const auto& check : { Check { 10500, true }, Check { 10899, true }, Check { 10900, false }, Check { 12000, false } })
    {
        harness.counterMs = check.at;
        // Called directly, because tick() would add 16 ms to the counter and miss the exact times.
        editor.timerCallback();
        EXPECT_EQ (editor.layouts.isLayoutSavePending(), check.pending) << "at " << check.at;
    }
}

TEST (EditorHeartbeat, RetriesHidingTheWrapperOptionsButtonUntilItExists)
{
    // The hook is global, so it is set back to nullptr at the end for the tests that follow.
    hideOptionsButtonHook = hideStandaloneOptionsButton;
    for (const auto wrapper : { standalone, plugin })
    {
        EditorHarness harness (wrapper);
        juce::Component window;
        window.addAndMakeVisible (*harness.editor);

        // There is no button to find yet, and these failed tries must not end the search.
        harness.tick (3);
        juce::TextButton options ("Options");
        window.addAndMakeVisible (options);
        harness.tick();
        EXPECT_EQ (options.isVisible(), wrapper != standalone);

        // Once hidden, the heartbeat stops looking.
        options.setVisible (true);
        harness.tick();
        EXPECT_TRUE (options.isVisible());
        window.removeAllChildren();
    }
    hideOptionsButtonHook = nullptr;
}

TEST (EditorHeartbeat, NeverRestartsTheDeviceWhileATakeRuns)
{
    const ScopedDeviceManagerHook hook;
    EditorHarness harness (standalone);
    const LogWatcher log;

    harness.processor->takes.midiTakeRecorder.recording = true;
    // The callback counter stands still for four periods, which would bring restarts if no take
    // were running.
    harness.tick (48 * 4);
    EXPECT_EQ (log.count (restartLine), 0);

    harness.processor->takes.midiTakeRecorder.recording = false;
    harness.tick (48);
    // The number 1/3 shows that the time spent waiting for the take used up no attempt.
    EXPECT_EQ (log.count (restartLine + "1/3)"), 1);
}

TEST (EditorHeartbeat, AppliesARoutingChangeHeldBackByATakeOnceTheTakeEnds)
{
    EditorHarness harness (standalone);
    auto& processor = *harness.processor;
    processor.prepareToPlay (48000.0, 512);

    processor.takes.recorder->takeRunning = true;
    harness.tick();
    processor.routing.audioBridge.setTrackMask (1, 0b100);
    processor.applyRecordTracks();
    // Without a change held back here, the checks below would prove nothing.
    ASSERT_TRUE (processor.routing.isRecordTracksPending());

    harness.tick (3);
    EXPECT_TRUE (processor.routing.isRecordTracksPending()) << "the take still runs";

    processor.takes.recorder->takeRunning = false;
    // A single tick after the take's end has to be enough to apply the change.
    harness.tick();
    EXPECT_FALSE (processor.routing.isRecordTracksPending());
}
