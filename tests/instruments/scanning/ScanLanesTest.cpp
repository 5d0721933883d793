/*
 * Runs whole scans through an instrument and judges them by their log lines, the saved list, the
 * blacklist, the pedal file and the progress and finish callbacks. Each test picks a helper,
 * installs plug-ins or empty bundles, then makes a ScanningInstrument and scans. The lanes work
 * side by side, so checks on them accept either lane and any order. The saved list and the pedal
 * file outlive a scan, and several tests rely on what an earlier scan left there.
 */
#include "instruments/hosting/DeadMansPedal.h"
#include "tests/ProcessFootprint.h"
#include "tests/instruments/scanning/ScanningTestSupport.h"

#include <gtest/gtest.h>

#include <regex>

// Scans through ExternalInstrument: the lanes of scanner helpers with the fixture plug-ins (one
// plays, one crashes its loader, one hangs, one is an effect), the fallback in this process, and
// the lanes against helpers that misbehave.
namespace
{
using scantest::ScanningInstrument;

// Constructing it installs the files, so it has to exist before the scan that should find them.
// The paths are kept for comparison with the log and the lists.
struct FourFixtures
{
    FourFixtures()
        : synth (scantest::installSynth ("FixtureSynth").getFullPathName()),
          crasher (scantest::installSynth ("FixtureSynthCrash").getFullPathName()),
          hanger (scantest::installSynth ("FixtureSynthHang").getFullPathName()),
          effect (scantest::installEffect().getFullPathName())
    {
    }

    juce::String synth, crasher, hanger, effect;
};

// The pattern is searched for within one line at a time, so it needs ^ and $ to cover a whole
// line, and literal brackets need a backslash.
bool hasLine (const juce::String& log, const std::string& pattern)
{
    const std::regex expression (pattern);
    for (const auto& line : juce::StringArray::fromLines (log))
        if (std::regex_search (line.toStdString(), expression))
            return true;
    return false;
}

// Read from the file on each call, so it shows what a later scan would find there.
juce::StringArray pedalLines()
{
    return DeadMansPedal::readLines (deadMansPedalFile());
}
} // namespace

TEST (ScanLanes, AFastScanListsTheInstrumentAndBlacklistsWhatCrashedOrHungItsHelper)
{
    // Chosen before the instrument is made, since helperAvailable is already expected to be right
    // after construction.
    scantest::useHelper (scantest::realHelper());
    FourFixtures fixtures;
    ScanningInstrument scan;
    ASSERT_TRUE (scan.instrument->helperAvailable);
    // Children left defunct by something else would upset an absolute count, so the end of the
    // test compares with this list instead.
    const auto defunctBefore = testsupport::defunctChildren();

    const auto log = scan.scan (ScanMode::fast);
    // Of the four installed files three are loaded and the effect is the one skipped.
    EXPECT_TRUE (log.contains ("Scan started (fast): 3 to load, 0 cached, 1 skipped as non-instruments, 2 lanes")) << log;
    // Which lane takes a file, and as which of the three, depends on timing, so the pattern allows
    // lane 0 or 1 and places 1 to 3.
    for (const auto& file : { fixtures.synth, fixtures.crasher, fixtures.hanger })
        EXPECT_TRUE (hasLine (log, "Scan\\[[01]\\] start \\([123]/3, budget 30 s\\): " + file.toStdString())) << file;
    EXPECT_FALSE (log.contains (fixtures.effect)) << "skipped by its module information";
    EXPECT_FALSE (log.contains ("RETRY"));

    EXPECT_TRUE (log.contains (" s (worker died (the plugin crashed it)): " + fixtures.crasher)) << log;
    EXPECT_TRUE (log.contains (" s (timed out): " + fixtures.hanger)) << log;
    EXPECT_GT (scantest::failedAfterSeconds (log, fixtures.hanger), 2.0) << "3 s, less the helper's start";
    // All three count as processed: the crash and the hang are the 2 failures, and the synth is
    // the 1 instrument.
    EXPECT_TRUE (hasLine (log, "^.* \\| Scan finished in [0-9]+\\.[0-9] s: 3/3 processed, 2 failed, 1 instruments available$")) << log;

    EXPECT_EQ (scan.instrumentNames(), juce::StringArray ("Fixture Synth"));
    EXPECT_EQ (scan.instrument->listInstruments()[0].fileOrIdentifier, fixtures.synth);
    // The crash and the hang may be recorded in either order, so both lists are sorted before they
    // are compared.
    auto blacklist = scan.blacklist();
    blacklist.sort (false);
    EXPECT_EQ (blacklist, juce::StringArray (fixtures.crasher, fixtures.hanger));
    auto pedal = pedalLines();
    pedal.sort (false);
    EXPECT_EQ (pedal, juce::StringArray (fixtures.crasher, fixtures.hanger)) << "left for the next scans";

    EXPECT_EQ (scantest::savedCompletedFlag(), "1");
    EXPECT_TRUE (scan.instrument->scanCompleted);
    EXPECT_EQ (scan.finishedCount, 1);
    // Only the last step is checked here, unlike in the in-process scan, where the full sequence
    // is compared.
    EXPECT_EQ (scan.progress.strings.getLast(), "3/3");
    EXPECT_FALSE (scan.instrument->scanning);
    EXPECT_TRUE (scantest::helpersEnd (scantest::realHelper())) << "no helper left running";
    // A child stays defunct until its parent collects it, which may happen a little after the
    // helper ends, hence the wait.
    EXPECT_TRUE (hostingtest::runUntil ([&defunctBefore] { return testsupport::defunctChildren() == defunctBefore; }, 5000))
        << "helpers left defunct: " << testsupport::defunctChildren().joinIntoString (", ");
}

TEST (ScanLanes, AThoroughScanRetriesWhatFailedWithTheLongerBudgetAndLoadsTheEffect)
{
    scantest::useHelper (scantest::realHelper());
    FourFixtures fixtures;
    ScanningInstrument scan;
    // This scan is the preparation: it caches the synth and blacklists the crasher and the hanger,
    // which makes them retries in the next one.
    scan.scan (ScanMode::fast);

    const auto log = scan.scan (ScanMode::thorough);
    // The 3 to load are the crasher, the hanger and the effect, and the synth is the 1 cached. A
    // thorough scan does not skip the effect for its module information.
    EXPECT_TRUE (log.contains ("Scan started (thorough): 3 to load, 1 cached, 0 skipped as non-instruments, 2 lanes")) << log;
    EXPECT_TRUE (log.contains ("Scan: 2 of these failed before -- giving them a longer 90 s budget, since a previous timeout usually means "
                               "a big sample instrument was starved rather than broken."));
    for (const auto& file : { fixtures.crasher, fixtures.hanger })
    {
        EXPECT_TRUE (hasLine (log, "start \\([123]/3, budget 90 s, RETRY of a previously-failed plugin\\): " + file.toStdString())) << file;
        EXPECT_TRUE (log.contains ("Scan: RETRY failed again -- re-blacklisting: " + file)) << file;
    }
    // The effect was skipped and never failed, so it gets the ordinary budget and no RETRY mark.
    EXPECT_TRUE (hasLine (log, "start \\([123]/3, budget 30 s\\): " + fixtures.effect.toStdString()));
    // A tenth of 90 s is 9 s. The bound of 7 s leaves room for the helper's start, yet lies far
    // above the 3 s of a first attempt.
    EXPECT_GT (scantest::failedAfterSeconds (log, fixtures.hanger), 7.0) << "the scaled 90 s";
    EXPECT_TRUE (log.contains (" s: 3/3 processed, 2 failed, 1 instruments available")) << log;

    const auto effect = scan.instrument->knownPlugins.getTypeForFile (fixtures.effect);
    ASSERT_NE (effect, nullptr) << "loaded";
    EXPECT_FALSE (effect->isInstrument);
    EXPECT_EQ (scan.instrumentNames(), juce::StringArray ("Fixture Synth")) << "not offered";
    // Still two after the second failure: blacklisting a file again adds no second entry.
    EXPECT_EQ (scan.blacklist().size(), 2);
    EXPECT_EQ (scantest::savedCompletedFlag(), "1");
    EXPECT_TRUE (scantest::helpersEnd (scantest::realHelper()));
}

TEST (ScanLanes, WithoutTheHelperScanInThisProcessAndBlacklistWhatThePedalKept)
{
    scantest::useHelper (scantest::missingHelper());
    const auto synth = scantest::installSynth ("FixtureSynth").getFullPathName();
    const auto effect = scantest::installEffect (false).getFullPathName();
    // Left by a crash of an earlier scan: never loaded again by a fast scan.
    const auto crasher = scantest::installSynth ("FixtureSynthCrash").getFullPathName();
    // A start that is never marked as finished leaves the path in the pedal file, just as a crash
    // in mid-load would. It has to be there before the scan begins.
    DeadMansPedal (deadMansPedalFile()).markStarted (crasher);

    ScanningInstrument scan;
    EXPECT_FALSE (scan.instrument->helperAvailable);
    const auto log = scan.scan (ScanMode::fast);
    // Three files are installed, but the crasher is not among the 2 to load.
    EXPECT_TRUE (log.contains ("Scan started (in-process fallback, no helper): 2 to load, 0 cached, 0 skipped as non-instruments")) << log;
    EXPECT_TRUE (hasLine (log, "Scan finished in [0-9]+\\.[0-9] s \\(in-process\\): 1 instruments available$")) << log;
    EXPECT_FALSE (log.contains ("lanes"));

    // Files are loaded one after another here, so the exact sequence can be expected.
    EXPECT_EQ (scan.progress, juce::StringArray ("1/2", "2/2"));
    EXPECT_EQ (scan.instrumentNames(), juce::StringArray ("Fixture Synth"));
    EXPECT_NE (scan.instrument->knownPlugins.getTypeForFile (effect), nullptr);
    // The effect is in the list though not among the instrument names, while the crasher is in
    // neither and only on the blacklist.
    EXPECT_EQ (scan.instrument->knownPlugins.getTypeForFile (crasher), nullptr);
    EXPECT_EQ (scan.blacklist(), juce::StringArray (crasher));
    EXPECT_EQ (pedalLines(), juce::StringArray (crasher));
    EXPECT_EQ (scantest::savedCompletedFlag(), "1");
    // The path is not compared with anything; the variable is kept for the installation beside it.
    juce::ignoreUnused (synth);
}

TEST (ScanLanes, AHelperThatIsNoWorkerStopsTheScanWithoutBlacklistingAndLeavesItIncomplete)
{
    scantest::useHelper (scantest::makeHelperThatIsNoWorker());
    ScanEnvironment::current().pingTimeoutMs = ScanEnvironment::shortestPingTimeoutMs; // nothing will answer
    const auto synth = scantest::installSynth ("FixtureSynth").getFullPathName();

    ScanningInstrument scan;
    const auto log = scan.scan (ScanMode::fast);
    EXPECT_TRUE (hasLine (log, "Scan\\[[01]\\]: a freshly-spawned worker refused the message -- the scanner helper is broken, not the "
                               "plugin\\. Stopping this lane; nothing will be blacklisted\\. Last file: " + synth.toStdString())) << log;
    EXPECT_TRUE (log.contains ("Scan: scanner helper failed to launch -- aborting scan without blacklisting anything. Check that "
                               "SonolumePluginScanner is present next to the app executable and is signed."));
    // The file counts as processed but not as failed, because the fault lies with the helper. The
    // saved flag of 0 below is what marks the scan as incomplete.
    EXPECT_TRUE (log.contains (" s: 1/1 processed, 0 failed, 0 instruments available")) << log;
    EXPECT_TRUE (scan.blacklist().isEmpty());
    EXPECT_TRUE (pedalLines().isEmpty()) << "the helper is broken, not the plug-in";
    EXPECT_EQ (scantest::savedCompletedFlag(), "0");
    EXPECT_FALSE (scan.instrument->scanCompleted);
}

TEST (ScanLanes, TakeNothingFromAReplyForAnotherFileAndBlameNoOne)
{
    scantest::useHelper (scantest::fixtureWorker());
    setenv ("SONOLUME_FIXTURE_WORKER", "other-file", 1);
    scantest::makeEmptyBundle ("a");

    ScanningInstrument scan;
    const auto log = scan.scan (ScanMode::fast);
    EXPECT_TRUE (log.contains (" s: 1/1 processed, 0 failed, 0 instruments available")) << log;
    EXPECT_EQ (scan.instrument->knownPlugins.getNumTypes(), 0);
    EXPECT_TRUE (scan.blacklist().isEmpty());
    EXPECT_TRUE (pedalLines().isEmpty());
    // Unlike with a broken helper, the scan counts as complete: the helper did answer, only with
    // nothing usable for this file.
    EXPECT_EQ (scantest::savedCompletedFlag(), "1");
}

TEST (ScanLanes, RequestsCarryTheHelpersBudgetLongerForARetry)
{
    // With 1.0 the budgets are sent at full length, so the bytes below can be checked against 30 s
    // and 90 s.
    scantest::useHelper (scantest::fixtureWorker(), 4, 1.0);
    const auto calls = hostingtest::fixtureCallLog();
    const auto a = scantest::makeEmptyBundle ("a").getFullPathName();
    const auto b = scantest::makeEmptyBundle ("b").getFullPathName();
    // Makes b look like a plug-in that failed before, so the fast scan leaves it out and the
    // thorough one retries it.
    DeadMansPedal (deadMansPedalFile()).markStarted (b);

    ScanningInstrument scan;
    scan.scan (ScanMode::fast);
    const auto hexOf = [] (const juce::String& text) { return juce::String::toHexString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()); };
    // After the path's zero come the four budget bytes, lowest first: 0c 7b 00 00 is 0x7b0c, or
    // 31500 ms, which is 30 s plus 1500 ms.
    EXPECT_EQ (hostingtest::callsIn (calls), juce::StringArray ("request " + hexOf ("VST3") + " 00 " + hexOf (a) + " 00 0c 7b 00 00")) << "b is blacklisted";

    const auto log = scan.scan (ScanMode::thorough);
    EXPECT_TRUE (log.contains ("Scan started (thorough): 1 to load, 1 cached, 0 skipped as non-instruments, 2 lanes")) << log;
    EXPECT_TRUE (log.contains ("Scan: 1 of these failed before"));
    // The second request, the retry of b, ends with 0x0001656c, or 91500 ms: 90 s plus the same
    // 1500 ms.
    EXPECT_EQ (hostingtest::callsIn (calls)[1], "request " + hexOf ("VST3") + " 00 " + hexOf (b) + " 00 6c 65 01 00");
    EXPECT_EQ (scan.instrument->knownPlugins.getNumTypes(), 2);
    // The retry succeeded, so b has left the blacklist and joined a in the list.
    EXPECT_TRUE (scan.blacklist().isEmpty());
}

TEST (ScanLanes, RunLanesForThePhysicalCoresLessTwo)
{
    scantest::makeEmptyBundle ("a");
    // Two less than the cores gives 2 and 5, but 12 cores would give 10 and the number stops at 6.
    for (const auto& [cores, lanes] : { std::pair (4, 2), std::pair (7, 5), std::pair (12, 6) })
    {
        // Without this the next instrument would find the bundle up to date from the saved list,
        // and no line about lanes would be logged.
        pluginListFile().deleteFile();
        scantest::useHelper (scantest::fixtureWorker(), cores);
        ScanningInstrument scan;
        const auto log = scan.scan (ScanMode::fast);
        EXPECT_TRUE (log.contains (", " + juce::String (lanes) + " lanes")) << cores << " cores: " << log;
        EXPECT_TRUE (log.contains (" s: 1/1 processed, 0 failed, 1 instruments available")) << log;
    }
}

TEST (ScanLanes, WhenEveryFileIsUpToDateOnlyTheFinishIsReported)
{
    scantest::useHelper (scantest::fixtureWorker());
    scantest::makeEmptyBundle ("a");
    scantest::makeEmptyBundle ("b");
    ScanningInstrument scan;
    scan.scan (ScanMode::fast);
    ASSERT_EQ (scan.instrument->knownPlugins.getNumTypes(), 2);

    // The instrument still holds both types in memory, so nothing needs loading. With the file
    // gone, the flag read at the end can only come from a second save.
    pluginListFile().deleteFile();
    scan.progress.clear();
    const auto log = scan.scan (ScanMode::fast);
    EXPECT_FALSE (log.contains ("Scan")) << log;
    // One finish from each scan: listeners are told even when there was nothing to load.
    EXPECT_EQ (scan.finishedCount, 2);
    EXPECT_TRUE (scan.progress.isEmpty());
    EXPECT_EQ (scantest::savedCompletedFlag(), "1") << "saved again";
}

TEST (ScanLanes, AnotherStartWhileAScanRunsChangesNothing)
{
    scantest::useHelper (scantest::fixtureWorker());
    scantest::makeEmptyBundle ("a");
    ScanningInstrument scan;
    // The log may already hold lines from before, so only the text after this length is searched.
    const auto logStart = testsupport::readLog().length();
    scan.instrument->startScan (ScanMode::fast);
    // Makes sure that the second start really meets a running scan.
    ASSERT_TRUE (scan.instrument->scanning);
    scan.instrument->startScan (ScanMode::thorough);
    ASSERT_TRUE (hostingtest::runUntil ([&] { return scan.finishedCount == 1; }));
    // The condition never holds, so messages are delivered for the full 300 ms, long enough for an
    // unwanted second finish to show up.
    hostingtest::runUntil ([] { return false; }, 300);

    const auto log = testsupport::readLog().substring (logStart);
    EXPECT_EQ (testsupport::occurrences (log, "Scan started"), 1) << log;
    EXPECT_EQ (scan.finishedCount, 1);
}

TEST (ScanLanes, DestroyingTheInstrumentMidScanStopsTheLanesWithinASliceAndSavesTheScanIncomplete)
{
    scantest::useHelper (scantest::realHelper());
    const auto calls = hostingtest::fixtureCallLog();
    scantest::installSynth ("FixtureSynthHang");
    ScanningInstrument scan;
    const auto logStart = testsupport::readLog().length();
    scan.instrument->startScan (ScanMode::fast);
    // Waits until the helper is constructing the hanging plug-in, so that the instrument is
    // destroyed in the middle of a load and not before it.
    ASSERT_TRUE (hostingtest::runUntil ([&] { return calls.loadFileAsString().contains ("construct Fixture Synth from FixtureSynthHang"); }));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    scan.instrument.reset();
    // Well under the 3 s of the scaled budget, so the destructor cannot have waited for the
    // plug-in to time out.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 500.0);

    const auto log = testsupport::readLog().substring (logStart);
    // A load cut off by the shutdown is not reported as a failure, and the scan is not reported as
    // finished either.
    EXPECT_FALSE (log.contains ("Scan: failed")) << log;
    EXPECT_FALSE (log.contains ("Scan finished")) << log;
    EXPECT_EQ (scantest::savedCompletedFlag(), "0");
    EXPECT_EQ (scan.finishedCount, 0);
    EXPECT_TRUE (scantest::helpersEnd (scantest::realHelper()));
}
