/*
 * Checks that a hosted plug-in survives saving and restoring, as an ExternalInstrument element
 * that holds a PLUGIN description and, when there is one, the plug-in's state as text in
 * pluginState. Some tests send the element through a whole processor with a real fixture bundle;
 * others use a HostedInstrument with fake plug-ins, which count requests and can misbehave.
 * Loading finishes through the message loop, so the tests run it until the plug-in appears, or for
 * a short while to show that nothing happens. An element that could not be restored is kept and
 * written back on the next save, until its plug-in is listed or another one is loaded.
 */
#include "processor/Processor.h"
#include "instruments/hosting/PluginFiles.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/processor/StateTestSupport.h"
#include "tests/instruments/hosting/HostingTestSupport.h"

#include <gtest/gtest.h>

using namespace hostingtest;

namespace
{
using testsupport::plugin;
using testsupport::standalone;

// The returned pointer belongs to the given state and dies with it; it is null when the state
// holds no hosted plug-in.
const juce::XmlElement* hostedElementOf (const juce::XmlElement& state)
{
    return state.getChildByName ("ExternalInstrument");
}

/** A copy without the time the instance filled its description in, which differs each time. */
std::unique_ptr<juce::XmlElement> withoutInfoTime (const juce::XmlElement& element)
{
    // Works on a deep copy, so the caller's element keeps its time attribute.
    auto copy = std::make_unique<juce::XmlElement> (element);
    if (auto* description = copy->getChildByName ("PLUGIN"))
        description->removeAttribute ("infoUpdateTime");
    return copy;
}

// Returns -1 without a plug-in, which lies outside the 0 to 1 range of a parameter and so can't
// match an expected level. The lock is held over both the null check and the read, so that they
// see the same instance.
float levelOf (ExternalInstrument& instrument)
{
    const juce::ScopedLock sl (instrument.instanceLock);
    return instrument.instance != nullptr ? instrument.instance->getParameters()[0]->getValue() : -1.0f;
}

/** A prepared processor of the given kind with the fixture synth loaded and its level set. */
std::unique_ptr<AudioPluginAudioProcessor> processorPlayingTheFixture (juce::AudioProcessor::WrapperType wrapper,
                                                                       const juce::PluginDescription& description, float level)
{
    auto processor = testsupport::makeProcessor (wrapper);
    processor->prepareToPlay (48000.0, 512);
    auto& instrument = *processor->soundSources.externalInstrument;
    instrument.knownPlugins.addType (description);
    instrument.loadPlugin (description);
    // An ASSERT can't be used in a function that returns a value, so a failed load is recorded
    // here and the check below keeps the null instance from being used.
    EXPECT_TRUE (runUntil ([&] { return instrument.hasPlugin(); }));
    if (instrument.hasPlugin())
        instrument.instance->getParameters()[0]->setValueNotifyingHost (level);

    // The change reaches the plug-in's processor with the next block.
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    instrument.processBlock (block, midi);
    return processor;
}

/** The last "Restored plugin: " line of the log. */
juce::String restoredLine()
{
    // The log gathers lines from earlier loads too, so the search runs from the end.
    const auto log = testsupport::readLog();
    const auto at = log.lastIndexOf ("Restored plugin: ");
    return at < 0 ? juce::String() : log.substring (at).upToFirstOccurrenceOf ("\n", false, false).trimEnd();
}
} // namespace

//==============================================================================
TEST (HostedRestore, AProjectStateBringsThePluginBackWithItsStateOncePrepared)
{
    const auto description = describe (installFixture (FIXTURE_SYNTH_BUNDLE, "FixtureSynth"));
    // The source processor is a temporary that is gone after this statement, so the level found
    // later can come from nowhere but the XML.
    const auto saved = statetest::stateXmlOf (*processorPlayingTheFixture (plugin, description, 0.8f));
    ASSERT_NE (saved, nullptr);
    const auto* element = hostedElementOf (*saved);
    ASSERT_NE (element, nullptr);
    ASSERT_NE (element->getChildByName ("PLUGIN"), nullptr);
    juce::MemoryBlock stateBytes;
    // Decoded to learn the byte count, which the "Restored plugin" line is expected to name
    // further down.
    ASSERT_TRUE (stateBytes.fromBase64Encoding (element->getStringAttribute ("pluginState")));

    // A project opened before the device runs: nothing happens until prepareToPlay.
    auto processor = testsupport::makeProcessor (plugin);
    auto& instrument = *processor->soundSources.externalInstrument;
    instrument.knownPlugins.addType (description);
    const auto calls = fixtureCallLog();
    // Without a preparation there is no sample rate or block size to load with, so the element is
    // held as pending.
    statetest::readState (*processor, saved->toString());
    testsupport::runMessageLoop (50);
    EXPECT_FALSE (instrument.hasPlugin());
    EXPECT_FALSE (calls.exists());
    EXPECT_NE (processor->soundSources.getPendingExternalInstrument(), nullptr);

    // A host that saves the project before the device runs keeps the instrument.
    const auto savedEarly = statetest::stateXmlOf (*processor);
    ASSERT_NE (hostedElementOf (*savedEarly), nullptr);
    // The false makes the order of attributes count as well. The time attribute can stay in this
    // comparison because the pending element is passed on as it was read, with no new instance to
    // fill in a description.
    EXPECT_TRUE (hostedElementOf (*savedEarly)->isEquivalentTo (element, false));

    // The rate and block size differ from those of the saving processor, so the "prepare 44100
    // 256" call below shows that the plug-in gets the current values.
    processor->prepareToPlay (44100.0, 256);
    // Preparation hands the pending element over at once, although the plug-in itself appears only
    // after the message loop has run.
    EXPECT_EQ (processor->soundSources.getPendingExternalInstrument(), nullptr);
    ASSERT_TRUE (runUntil ([&] { return instrument.hasPlugin(); }));
    EXPECT_NEAR (levelOf (instrument), 0.8f, 1.0e-6f);
    EXPECT_EQ (restoredLine(),
               "Restored plugin: Fixture Synth (" + juce::String (stateBytes.getSize()) + " bytes of state, gen "
                   + juce::String (instrument.generation.load()) + ")");
    EXPECT_TRUE (callsIn (calls).contains ("prepare 44100 256"));

    // Written back as it was read.
    const auto again = statetest::stateXmlOf (*processor);
    ASSERT_NE (hostedElementOf (*again), nullptr);
    EXPECT_TRUE (withoutInfoTime (*hostedElementOf (*again))->isEquivalentTo (withoutInfoTime (*element).get(), false))
        << hostedElementOf (*again)->toString() << element->toString();
}

TEST (HostedRestore, AStandaloneLayoutElementRestoresThroughTheProcessor)
{
    const auto description = describe (installFixture (FIXTURE_SYNTH_BUNDLE, "FixtureSynth"));
    auto first = processorPlayingTheFixture (standalone, description, 0.3f);
    EXPECT_EQ (hostedElementOf (*statetest::stateXmlOf (*first)), nullptr) << "the standalone program keeps it in the layout";

    const auto element = first->soundSources.externalInstrument->createStateXml();
    ASSERT_NE (element->getChildByName ("PLUGIN"), nullptr);
    // The first processor goes before the second is made, so the restored level has to come from
    // the element.
    first.reset();

    auto processor = testsupport::makeProcessor (standalone);
    processor->prepareToPlay (48000.0, 512);
    auto& instrument = *processor->soundSources.externalInstrument;
    instrument.knownPlugins.addType (description);
    processor->soundSources.restoreExternalInstrument (*element);
    ASSERT_TRUE (runUntil ([&] { return instrument.hasPlugin(); }));
    EXPECT_NEAR (levelOf (instrument), 0.3f, 1.0e-6f);

    // Without its state it comes back with the plug-in's defaults.
    auto stateless = std::make_unique<juce::XmlElement> (*element);
    // The PLUGIN description stays, so the plug-in can still be found and loaded.
    stateless->removeAttribute ("pluginState");
    processor->soundSources.restoreExternalInstrument (*stateless);
    // Waits for the log line, because hasPlugin() may still be true from the first restore and
    // would end the wait too early.
    ASSERT_TRUE (runUntil ([&] { return restoredLine().contains ("NO saved state"); }));
    EXPECT_EQ (restoredLine(), "Restored plugin: Fixture Synth (NO saved state, gen " + juce::String (instrument.generation.load()) + ")");
    // The fixture's default of 0.5 shows that the 0.3 of the replaced instance was not carried
    // over.
    EXPECT_NEAR (levelOf (instrument), 0.5f, 1.0e-6f);
}

TEST (HostedRestore, EmptyElementsAndElementsWithoutAPluginChangeNothing)
{
    HostedInstrument hosted;
    ASSERT_TRUE (hosted.loadAndWait (hosted.addFake ("Playing")));
    const auto log = testsupport::readLog().length();

    // In turn: an empty element, state without a description, and a child that names the playing
    // plug-in but isn't a PLUGIN element.
    for (const auto* text : { "<ExternalInstrument/>", "<ExternalInstrument pluginState=\"3.ZZZZ\"/>",
                              "<ExternalInstrument><FOO name=\"Playing\"/></ExternalInstrument>" })
    {
        hosted.instrument->restoreFromXml (*juce::parseXML (text), 48000.0, 512);
        testsupport::runMessageLoop (20);
        EXPECT_EQ (hosted.instrument->getPluginName(), "Playing") << text;
    }
    // An unchanged length means that these elements are passed over without even a log line.
    EXPECT_EQ (testsupport::readLog().length(), log);
    EXPECT_TRUE (hosted.failures.isEmpty());
    // The one request is the load of "Playing" at the start.
    EXPECT_EQ (hosted.fakes->requests, 1);
}

//==============================================================================
TEST (HostedRestore, SavedStateTextIsDecodedOnlyWhenWellFormed)
{
    const juce::String undecodable = "Restore: the saved state of 'Keys' could not be decoded -- restoring without it";
    // The text is a byte count, a dot, and characters of six bits each. "3.ZZZZ" fits, as 4 x 6 =
    // 24 bits make 3 bytes; "8.ZZZZ" would need 64 bits, that is 11 characters, and has 4. A
    // missing text and a count of zero both mean no state and are not reported as undecodable.
    const struct
    {
        const char* text;
        int bytes;   // -1: restored without state
        bool logsUndecodable;
    } cases[] {
        { nullptr, -1, false },
        { "0.", -1, false },
        { "3.ZZZZ", 3, false },
        { "ZZZZ", -1, true },            // no "."
        { "-1.", -1, true },             // JUCE would throw std::bad_alloc
        { "8.ZZZZ", -1, true },          // a count beyond its characters
        { "3.ZZ=ZZ", -1, true },         // a character outside the alphabet
    };

    for (const auto& c : cases)
    {
        // A new host for each case starts loadedCount and the fake's counters from zero.
        HostedInstrument hosted;
        const auto description = hosted.addFake ("Keys");
        // Marks where this case's log begins, so that the undecodable message of an earlier case
        // can't be mistaken for its own.
        const auto log = testsupport::readLog().length();
        hosted.instrument->restoreFromXml (*savedElement (description, c.text), 48000.0, 512);
        ASSERT_TRUE (runUntil ([&] { return hosted.loadedCount == 1; })) << c.text;

        const auto logged = testsupport::readLog().substring (log);
        const auto gen = ", gen " + juce::String (hosted.instrument->generation.load()) + ")";
        const auto expected = c.bytes < 0 ? "Restored plugin: Keys (NO saved state" + gen
                                          : "Restored plugin: Keys (" + juce::String (c.bytes) + " bytes of state" + gen;
        EXPECT_TRUE (logged.contains (expected)) << c.text << "\n" << logged;
        EXPECT_EQ (logged.contains (undecodable), c.logsUndecodable) << c.text;
        // Without usable state the plug-in's state call is left out altogether, rather than made
        // with an empty block.
        EXPECT_EQ (hosted.fakeInstance()->stateCalls, c.bytes < 0 ? 0 : 1) << c.text;
        // The -1 that marks a case without state becomes 0 bytes here; a case with 3 bytes stays
        // at 3.
        EXPECT_EQ ((int) hosted.fakeInstance()->receivedState.getSize(), juce::jmax (0, c.bytes)) << c.text;
    }
}

//==============================================================================
TEST (HostedRestore, AnUnlistedPluginIsRefusedKeptAndRestoredOnceAListNamesIt)
{
    HostedInstrument hosted;
    auto& instrument = *hosted.instrument;
    // The fake could be created if asked for, so the refusal has to come from the plug-in list and
    // not from a failed load.
    hosted.fakes->behaviours["Ghost"] = {};
    const auto element = savedElement (fakeDescription ("Ghost"), "3.ZZZZ");

    const auto log = testsupport::readLog().length();
    instrument.restoreFromXml (*element, 48000.0, 512);
    EXPECT_EQ (hosted.failures, juce::StringArray ("Plugin 'Ghost' is not in the plug-in list. Rescan plugins, then select it."));
    EXPECT_TRUE (testsupport::readLog().substring (log).contains ("Restore skipped: plugin 'Ghost' is not in the plug-in list"));
    juce::String marked;
    // A refused restore must leave no loading marker, since a marker naming a plug-in gets its
    // next restore blocked as a crash.
    EXPECT_FALSE (readLoadingMarker (marked));
    testsupport::runMessageLoop (50);
    EXPECT_EQ (hosted.fakes->requests, 0) << "nothing was loaded";
    EXPECT_TRUE (instrument.createStateXml()->isEquivalentTo (element.get(), false)) << "written back until restored";

    // Another plug-in in the list changes nothing; the refused one, listed, is restored once.
    hosted.addFake ("Other");
    testsupport::runMessageLoop (50);
    EXPECT_EQ (hosted.fakes->requests, 0);
    // Naming the plug-in in the list is the trigger by itself: restoreFromXml is not called again.
    instrument.knownPlugins.addType (fakeDescription ("Ghost"));
    ASSERT_TRUE (runUntil ([&] { return hosted.loadedCount == 1; }));
    EXPECT_EQ (instrument.getPluginName(), "Ghost");
    EXPECT_EQ (hosted.fakeInstance()->receivedState.getSize(), 3u);

    // Once the plug-in is restored, saving asks the live instance for its state and no longer
    // writes back the kept element.
    hosted.fakeInstance()->stateToSave = juce::MemoryBlock ("now", 3);
    EXPECT_EQ (instrument.createStateXml()->getStringAttribute ("pluginState"), juce::MemoryBlock ("now", 3).toBase64Encoding());
    // Listing the plug-in a second time must not restore it again, which would throw away what the
    // instance holds by now. The request count therefore stays at 1.
    instrument.knownPlugins.removeType (fakeDescription ("Ghost"));
    instrument.knownPlugins.addType (fakeDescription ("Ghost"));
    testsupport::runMessageLoop (50);
    EXPECT_EQ (hosted.fakes->requests, 1);
}

TEST (HostedRestore, AProjectOpenedBeforeAnyScanLosesNothing)
{
    const auto description = describe (installFixture (FIXTURE_SYNTH_BUNDLE, "FixtureSynth"));
    const auto saved = statetest::stateXmlOf (*processorPlayingTheFixture (plugin, description, 0.7f));
    // Deleted before the next processor is made, so that it starts without a list that names the
    // fixture.
    pluginListFile().deleteFile();

    auto processor = testsupport::makeProcessor (plugin);
    processor->prepareToPlay (48000.0, 512);
    // Here the processor is prepared first, so the restore is tried and refused at once instead of
    // waiting for a preparation.
    statetest::readState (*processor, saved->toString());
    testsupport::runMessageLoop (50);
    auto& instrument = *processor->soundSources.externalInstrument;
    EXPECT_FALSE (instrument.hasPlugin());
    // Saving in this condition must write the element unchanged, or the project would lose its
    // instrument for good.
    EXPECT_TRUE (hostedElementOf (*statetest::stateXmlOf (*processor))->isEquivalentTo (hostedElementOf (*saved), false));

    instrument.knownPlugins.addType (description);
    ASSERT_TRUE (runUntil ([&] { return instrument.hasPlugin(); }));
    EXPECT_NEAR (levelOf (instrument), 0.7f, 1.0e-6f);
}

TEST (HostedRestore, ABlockedRestoreLeavesThePlayingPluginAndKeepsTheSavedElement)
{
    HostedInstrument hosted;
    ASSERT_TRUE (hosted.loadAndWait (hosted.addFake ("Playing")));
    const auto element = savedElement (hosted.addFake ("Crashed"), "3.ZZZZ");
    // The marker stands for a load that never finished. The plug-in is in the list, so the marker
    // alone is what blocks it.
    writeLoadingMarker ("Crashed");

    hosted.instrument->restoreFromXml (*element, 48000.0, 512);
    EXPECT_EQ (hosted.failures, juce::StringArray ("Plugin 'Crashed' previously crashed and was blocked. Select it again to retry."));
    testsupport::runMessageLoop (50);
    EXPECT_EQ (hosted.instrument->getPluginName(), "Playing");
    // The saved state and the sound differ here on purpose: "Playing" goes on sounding while a
    // save still writes "Crashed".
    EXPECT_TRUE (hosted.instrument->createStateXml()->isEquivalentTo (element.get(), false))
        << "what the project holds is not replaced by what happens to play";

    // A plug-in the user picks then takes over the saved state.
    ASSERT_TRUE (hosted.loadAndWait (hosted.addFake ("Chosen")));
    // A successful load by choice drops the kept element, so saving describes the plug-in that now
    // plays.
    EXPECT_EQ (hosted.instrument->createStateXml()->getChildByName ("PLUGIN")->getStringAttribute ("name"), "Chosen");
}

TEST (HostedRestore, APluginThatThrowsWhileSavingIsSavedWithoutItsState)
{
    HostedInstrument hosted;
    FakeBehaviour throwing;
    // The fake throws when it is asked for its state. The exception must stop inside
    // createStateXml, or saving the whole project would fail with it.
    throwing.throwOnSave = true;
    ASSERT_TRUE (hosted.loadAndWait (hosted.addFake ("Fragile", throwing)));

    const auto element = hosted.instrument->createStateXml();
    ASSERT_NE (element->getChildByName ("PLUGIN"), nullptr);
    EXPECT_EQ (element->getChildByName ("PLUGIN")->getStringAttribute ("name"), "Fragile");
    // The attribute is left out rather than written empty; the description remains, so the plug-in
    // can come back with its defaults.
    EXPECT_FALSE (element->hasAttribute ("pluginState"));
    EXPECT_TRUE (testsupport::readLog().contains ("Saving the state of 'Fragile' failed: the plug-in threw -- saving it without state"));
}
