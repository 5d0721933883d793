/*
 * Checks how a hosted instrument loads and restores plug-ins, and above all the life of the
 * loading marker, a file that names the plug-in being created. It is written before the creation
 * and removed once the outcome is known, so one left behind is taken for a crash and the next load
 * of that name is refused once. The tests start a load, look at the marker, then run the message
 * loop until the outcome shows in loadedCount or failures. Fixture bundles serve where a plug-in
 * must crash, hang or log its calls, fakes where an answer must fail or come late.
 */
#include "instruments/hosting/PluginFiles.h"
#include "tests/instruments/hosting/HostingTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace hostingtest;

namespace
{
/** An instance that its format hands over in a later message. */
FakeBehaviour answeringLater()
{
    FakeBehaviour behaviour;
    behaviour.answerLater = true;
    return behaviour;
}

// The name in the marker file, or "(none)" when there is none to read, so that a missing marker
// shows plainly in a failed comparison.
juce::String marker()
{
    juce::String name;
    return readLoadingMarker (name) ? name : juce::String ("(none)");
}

/** Loads the fixture synth from a copy of the given name and waits for the outcome. */
struct FixtureLoad
{
    explicit FixtureLoad (const juce::String& copyName = "FixtureSynth")
        : bundle (installFixture (FIXTURE_SYNTH_BUNDLE, copyName)), description (describe (bundle))
    {
        // The constructor stops once the plug-in is known. Each test starts the load itself and
        // can look at the marker and the logs before the outcome arrives.
        hosted.instrument->knownPlugins.addType (description);
    }

    HostedInstrument hosted;
    // Has to stay above description: members are initialised in the order of declaration, and
    // describe() needs the installed bundle.
    juce::File bundle;
    juce::PluginDescription description;
};
} // namespace

//==============================================================================
TEST (HostedLoad, LoadsAFixturePreparedForTheCurrentRateAndBlock)
{
    FixtureLoad fixture;
    auto& instrument = *fixture.hosted.instrument;
    instrument.prepareToPlay (48000.0, 256);
    const auto calls = fixtureCallLog();

    // Where the log ends now, so that the search below sees only what this load adds.
    const auto log = testsupport::readLog().length();
    instrument.loadPlugin (fixture.description);
    EXPECT_EQ (marker(), "Fixture Synth") << "written before the creation";
    // loadPlugin returns before the plug-in is installed; the outcome comes through the message
    // loop, which runUntil keeps going.
    ASSERT_TRUE (runUntil ([&] { return fixture.hosted.loadedCount == 1; }));

    EXPECT_TRUE (instrument.hasPlugin());
    EXPECT_EQ (instrument.getPluginName(), "Fixture Synth");
    EXPECT_EQ (instrument.pluginChannels, 2);
    EXPECT_EQ (marker(), "(none)");
    EXPECT_TRUE (fixture.hosted.failures.isEmpty());
    EXPECT_TRUE (testsupport::readLog().substring (log).contains ("Loaded plugin: Fixture Synth"));
    // The rate and block length given before the load must reach the plug-in that arrives after
    // it.
    EXPECT_TRUE (callsIn (calls).contains ("prepare 48000 256")) << calls.loadFileAsString();

    const auto instruments = instrument.listInstruments();
    ASSERT_EQ (instruments.size(), 1);
    EXPECT_EQ (instruments[0].name, "Fixture Synth");
}

TEST (HostedLoad, ChoosingBWhileAIsCreatedLeavesOnlyBAndItsMarker)
{
    FixtureLoad fixture;
    const auto effect = describe (installFixture (FIXTURE_EFFECT_BUNDLE, "FixtureEffect"));
    auto& instrument = *fixture.hosted.instrument;
    const auto calls = fixtureCallLog();

    instrument.loadPlugin (fixture.description);
    EXPECT_EQ (marker(), "Fixture Synth");

    // Runs after A's creation and before B's: A's result has arrived and was thrown away.
    juce::String markerAfterA;
    // Starts as true so that the check below fails if the posted message never ran.
    bool installedAfterA = true;
    juce::StringArray callsAfterA;
    // Posted between the two loads, this takes its place in the queue between their creations. It
    // writes to locals of the test, so the loop has to run it before the test returns.
    juce::MessageManager::callAsync ([&]
                                     {
                                         markerAfterA = marker();
                                         installedAfterA = instrument.hasPlugin();
                                         callsAfterA = callsIn (calls);
                                     });

    instrument.loadPlugin (effect);
    EXPECT_EQ (marker(), "Fixture Effect") << "A's marker gives way to B's";

    ASSERT_TRUE (runUntil ([&] { return fixture.hosted.loadedCount == 1; }));
    // A was created in full and destroyed as soon as it arrived, while nothing of B had been
    // called yet.
    EXPECT_TRUE (callsAfterA.contains ("destroy Fixture Synth")) << callsAfterA.joinIntoString ("\n");
    EXPECT_FALSE (callsAfterA.joinIntoString ("\n").contains ("Fixture Effect")) << callsAfterA.joinIntoString ("\n");
    EXPECT_EQ (markerAfterA, "Fixture Effect") << "A's stale result left B's marker alone";
    EXPECT_FALSE (installedAfterA);

    EXPECT_EQ (instrument.getPluginName(), "Fixture Effect");
    EXPECT_EQ (marker(), "(none)");
    EXPECT_TRUE (fixture.hosted.failures.isEmpty());
    // A's discarded result must not have logged a load as well.
    EXPECT_EQ (countOf (testsupport::readLog(), "Loaded plugin: "), 1);
}

TEST (HostedLoad, AMarkerNamingThePluginBlocksItOnceThenItLoads)
{
    FixtureLoad fixture;
    const auto calls = fixtureCallLog();
    // The spaces and the line end around the name must not keep it from matching. The null line
    // ending makes JUCE write the text just as it stands.
    loadingMarkerFile().replaceWithText ("  Fixture Synth \r\n", false, false, nullptr);

    fixture.hosted.instrument->loadPlugin (fixture.description);
    // The refusal is made within loadPlugin, before any message runs, and uses up the marker; that
    // is why the second attempt further down goes through.
    EXPECT_EQ (fixture.hosted.failures, juce::StringArray ("Plugin 'Fixture Synth' previously crashed and was blocked. Select it again to retry."));
    EXPECT_TRUE (testsupport::readLog().contains ("Skipping plugin that previously crashed during loading: Fixture Synth"));
    EXPECT_EQ (marker(), "(none)");
    // Gives a creation that was posted in spite of the refusal time to show up in the call log.
    testsupport::runMessageLoop (50);
    EXPECT_FALSE (fixture.hosted.instrument->hasPlugin());
    EXPECT_FALSE (calls.exists()) << "nothing was created";

    ASSERT_TRUE (fixture.hosted.loadAndWait (fixture.description));
    EXPECT_EQ (fixture.hosted.loadedCount, 1);
    EXPECT_EQ (fixture.hosted.instrument->getPluginName(), "Fixture Synth");
}

TEST (HostedLoad, APluginThatCrashesWhileCreatedLeavesItsMarkerAndIsBlockedOnce)
{
    const auto stereo = installFixture (FIXTURE_SYNTH_BUNDLE, "FixtureSynth");
    const auto crashing = movedTo (describe (stereo), installFixture (FIXTURE_SYNTH_BUNDLE, "FixtureSynthCrash"));

    // The block runs in a child process, so only what it leaves on disk, the marker and the log,
    // reaches the checks below. If no crash comes before runUntil gives up, the child exits
    // normally and the expected signal is missed.
    EXPECT_EXIT (
        {
            HostedInstrument hosted;
            hosted.instrument->loadPlugin (crashing);
            runUntil ([] { return false; }, 20000);
            std::exit (0);
        },
        testing::KilledBySignal (SIGSEGV), "");

    EXPECT_EQ (marker(), "Fixture Synth");
    // Written by the child as it died. The crash has to be logged and the signal must still end
    // the process, or the expectation above fails.
    EXPECT_TRUE (testsupport::readLog().contains ("!! CRASH: code 0xc0000005"));

    HostedInstrument hosted;
    hosted.instrument->loadPlugin (crashing);
    EXPECT_EQ (hosted.failures.size(), 1);
    EXPECT_EQ (marker(), "(none)");

    // The same plug-in (name and class) from a copy that does not crash.
    ASSERT_TRUE (hosted.loadAndWait (describe (stereo)));
    EXPECT_EQ (hosted.instrument->getPluginName(), "Fixture Synth");
}

TEST (HostedLoad, APluginThatHangsWhileCreatedKeepsItsMarkerWhenTheProgramIsKilled)
{
    const auto stereo = installFixture (FIXTURE_SYNTH_BUNDLE, "FixtureSynth");
    const auto hanging = movedTo (describe (stereo), installFixture (FIXTURE_SYNTH_BUNDLE, "FixtureSynthHang"));
    // Parent and child both pass through here, and the parent follows the child's progress in this
    // file.
    const auto calls = fixtureCallLog();

    // This test run again in a child process: it hangs inside the plug-in until killed.
    if (std::getenv ("SONOLUME_HANG_CHILD") != nullptr)
    {
        HostedInstrument hosted;
        hosted.instrument->loadPlugin (hanging);
        runUntil ([] { return false; }, 60000);
        // Keeps the child out of the parent's part below, where it would start a child of its own.
        std::exit (0);
    }

    // The child inherits the environment as it is when started. The variable is removed straight
    // afterwards so that this process does not take itself for the child if the test is repeated.
    setenv ("SONOLUME_HANG_CHILD", "1", 1);
    juce::ChildProcess child;
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_TRUE (child.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                  juce::String ("--gtest_filter=") + test->test_suite_name() + "." + test->name() },
                              0));
    unsetenv ("SONOLUME_HANG_CHILD");

    // Waits up to 20 seconds for the line showing that the child is inside the plug-in's
    // construction. Only then does the marker tell anything about a pending creation.
    const auto end = juce::Time::getMillisecondCounter() + 20000;
    while (! callsIn (calls).contains ("construct Fixture Synth from FixtureSynthHang") && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (5);
    ASSERT_TRUE (callsIn (calls).contains ("construct Fixture Synth from FixtureSynthHang")) << calls.loadFileAsString();
    EXPECT_TRUE (child.isRunning());
    EXPECT_EQ (marker(), "Fixture Synth") << "while the creation is pending";
    child.kill();
    child.waitForProcessToFinish (5000);
    EXPECT_EQ (marker(), "Fixture Synth") << "after the process was killed";

    HostedInstrument hosted;
    // A hang ended from outside counts as a crash: the marker stayed, so the next load is refused
    // with the same message.
    hosted.instrument->loadPlugin (hanging);
    EXPECT_EQ (hosted.failures, juce::StringArray ("Plugin 'Fixture Synth' previously crashed and was blocked. Select it again to retry."));
}

//==============================================================================
TEST (HostedLoad, FailuresAreLoggedReportedAndLeaveNoInstanceNorMarker)
{
    // Each row picks loadPlugin or restoreFromXml and one way to fail: an error text for the
    // creation, or a flag that makes the fake throw. The report depends on the path as well as the
    // fault: a throw in prepareToPlay reads "Plugin crashed during preparation" after a load but
    // "Plugin crashed during state restoration" after a restore.
    const struct
    {
        const char* name;
        bool restoring;
        const char* createError;
        // Points to the FakeBehaviour flag to set; null when the creation itself fails.
        bool FakeBehaviour::* throws;
        const char* logLine;
        const char* message;
    } cases[] {
        { "load, creation fails", false, "No such plug-in", nullptr, "Failed to load plugin: No such plug-in", "No such plug-in" },
        { "restore, creation fails", true, "No such plug-in", nullptr, "Failed to restore plugin: No such plug-in", "No such plug-in" },
        { "load, bus layout throws", false, "", &FakeBehaviour::throwOnBuses, "Plugin threw an exception during prepareToPlay",
          "Plugin crashed during preparation" },
        { "load, prepareToPlay throws", false, "", &FakeBehaviour::throwOnPrepare, "Plugin threw an exception during prepareToPlay",
          "Plugin crashed during preparation" },
        { "restore, state throws", true, "", &FakeBehaviour::throwOnState, "Plugin threw during restore/prepare",
          "Plugin crashed during state restoration" },
        { "restore, bus layout throws", true, "", &FakeBehaviour::throwOnBuses, "Plugin threw during restore/prepare",
          "Plugin crashed during state restoration" },
        { "restore, prepareToPlay throws", true, "", &FakeBehaviour::throwOnPrepare, "Plugin threw during restore/prepare",
          "Plugin crashed during state restoration" },
    };

    for (const auto& c : cases)
    {
        HostedInstrument hosted;
        // One plug-in is installed first, so each case also shows that a failed load does not
        // leave the former one in place. Its load is the 1 that loadedCount must stay at.
        hosted.addFake ("Playing");
        ASSERT_TRUE (hosted.loadAndWait (fakeDescription ("Playing")));

        FakeBehaviour faulty;
        faulty.createError = c.createError;
        // Member access binds tighter than .*, so this reads c.throws first and then sets the flag
        // it points to.
        if (c.throws != nullptr)
            faulty.*c.throws = true;
        const auto description = hosted.addFake ("Faulty", faulty);
        const auto log = testsupport::readLog().length();
        if (c.restoring)
            hosted.instrument->restoreFromXml (*savedElement (description, "3.ZZZZ"), 48000.0, 512);
        else
            hosted.instrument->loadPlugin (description);
        // Read before the message loop runs: on both paths the marker is already there when the
        // call returns.
        EXPECT_EQ (marker(), "Faulty") << c.name;
        ASSERT_TRUE (runUntil ([&] { return ! hosted.failures.isEmpty(); })) << c.name;

        EXPECT_EQ (hosted.failures, juce::StringArray (c.message)) << c.name;
        EXPECT_EQ (countOf (testsupport::readLog().substring (log), c.logLine), 1) << c.name;
        EXPECT_FALSE (hosted.instrument->hasPlugin()) << c.name;
        EXPECT_EQ (hosted.instrument->pluginChannels, 0) << c.name;
        EXPECT_EQ (marker(), "(none)") << c.name;
        EXPECT_EQ (hosted.loadedCount, 1) << c.name;
    }
    // Every HostedInstrument of the loop is gone by now, so an instance still counted here,
    // playing or faulty, was leaked.
    EXPECT_EQ (FakeInstance::alive, 0);
}

TEST (HostedLoad, AStaleResultIsDeletedAndTakesOnlyItsOwnMarker)
{
    HostedInstrument hosted;
    hosted.addFake ("Slow", answeringLater());

    // Unloaded before it arrived: the marker still names it and goes with it.
    hosted.instrument->loadPlugin (fakeDescription ("Slow"));
    hosted.instrument->unloadPlugin();
    // Waiting for both shows that the format was still asked although the unload came first, and
    // that its unwanted answer cleared the marker.
    ASSERT_TRUE (runUntil ([&] { return hosted.fakes->requests == 1 && marker() == "(none)"; }));
    testsupport::runMessageLoop (20);
    EXPECT_FALSE (hosted.instrument->hasPlugin());
    EXPECT_EQ (FakeInstance::alive, 0);
    // An abandoned load is neither a success nor a failure, so nothing is reported.
    EXPECT_EQ (hosted.loadedCount, 0);
    EXPECT_TRUE (hosted.failures.isEmpty());
}

TEST (HostedLoad, TheSamePluginAskedForTwiceIsNotTakenForACrash)
{
    HostedInstrument hosted;
    const auto description = hosted.addFake ("Twice", answeringLater());

    hosted.instrument->restoreFromXml (*savedElement (description, {}), 48000.0, 512);
    // This call finds a marker with its own plug-in's name, but it belongs to the creation still
    // pending in this process and must not block the second one.
    hosted.instrument->restoreFromXml (*savedElement (description, {}), 48000.0, 512);
    EXPECT_TRUE (hosted.failures.isEmpty()) << hosted.failures.joinIntoString ("\n");
    EXPECT_EQ (marker(), "Twice");

    // The first result is stale and leaves the marker to the second creation.
    ASSERT_TRUE (runUntil ([&] { return hosted.fakes->requests == 2; }));
    ASSERT_TRUE (runUntil ([&] { return hosted.loadedCount == 1; }));
    EXPECT_EQ (marker(), "(none)");
    // Two creations were asked for, and only the second one's instance may be left.
    EXPECT_EQ (FakeInstance::alive, 1);
}

TEST (HostedLoad, ResultsArrivingAfterTheInstrumentIsGoneAreOnlyDeleted)
{
    auto hosted = std::make_unique<HostedInstrument>();
    hosted->addFake ("Late", answeringLater());
    hosted->instrument->loadPlugin (fakeDescription ("Late"));
    // Stops once the format has been asked, while its answer is still due.
    ASSERT_TRUE (runUntil ([&] { return hosted->fakes->requests == 1; }));

    hosted.reset();
    EXPECT_EQ (marker(), "(none)") << "a creation that can no longer finish does not block the plug-in";
    // The answer arrives now, with no instrument to take it, and the instance it brings must still
    // be deleted.
    testsupport::runMessageLoop (50);
    EXPECT_EQ (FakeInstance::alive, 0);
}

//==============================================================================
TEST (HostedLoad, ListsOneInstrumentPerNamePreferringVst3)
{
    HostedInstrument hosted;
    auto& known = hosted.instrument->knownPlugins;

    const auto make = [] (const juce::String& name, const juce::String& format, const juce::String& file, bool isInstrument)
    {
        juce::PluginDescription d;
        d.name = name;
        d.pluginFormatName = format;
        d.fileOrIdentifier = file;
        // Taken from the file, so that JUCE's list does not see two entries as the same plug-in
        // and keep only one.
        d.uniqueId = file.hashCode();
        d.isInstrument = isInstrument;
        return d;
    };

    // In list order; JUCE puts each new type first, so they are added from the last.
    const juce::PluginDescription inListOrder[] { make ("Keys", "LV2", "/lv2/keys", true), make ("Reverb", "VST3", "/r.vst3", false),
                                                  make ("Bass", "LV2", "/lv2/bass", true), make ("Keys", "VST3", "/keys.vst3", true),
                                                  make ("Bass", "LADSPA", "/bass.so", true), make ("Keys", "LV2", "/lv2/keys2", true) };
    // The index is lowered after the comparison, so the body sees 5 down to 0 and the unsigned
    // value never wraps inside it.
    for (auto i = std::size (inListOrder); i-- > 0;)
        known.addType (inListOrder[i]);
    // The expected places below rest on this order, so the test stops here if JUCE's list is not
    // in it.
    ASSERT_EQ (known.getTypes()[0].fileOrIdentifier, "/lv2/keys");

    // "Keys" comes as LV2, VST3 and LV2: the first fixes its place and the VST3 one fills it.
    // "Reverb" is no instrument and drops out. "Bass" has no VST3 version, so its first entry, the
    // LV2 one, stays.
    const auto list = hosted.instrument->listInstruments();
    ASSERT_EQ (list.size(), 2);
    EXPECT_EQ (list[0].fileOrIdentifier, "/keys.vst3") << "the VST3 one, in the first one's place";
    EXPECT_EQ (list[1].fileOrIdentifier, "/lv2/bass");
}
