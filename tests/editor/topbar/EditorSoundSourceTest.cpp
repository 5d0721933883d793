/*
 * Drives the top bar's sound source controls through an editor and processor built in the process,
 * and compares menus, button texts, geometry and pixels with literal expectations. The tests share
 * one pattern: a fixture clears the instrument folder and narrows plug-in scans before the
 * processor exists, then a test calls a menu callback with a result id or fires an instrument
 * callback by hand, and reads the effect from the processor, the controls or the layout flags. The
 * scan environment, the look and files on disk outlive a test, so they are set again before use.
 * Loads finish later, so tests poll for them.
 */
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "tests/SavePicture.h"
#include "tests/LogWatch.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/editor/EditorHarness.h"
#include "tests/editor/MenuText.h"
#include "tests/instruments/sampled/SampledTestSupport.h"
#include "instruments/hosting/PluginFiles.h"
#include "instruments/scanning/ScanEnvironment.h"
#include "tests/instruments/hosting/HostingTestSupport.h"
#include "tests/instruments/player/StalledReads.h"
#include "tests/processor/MakeProcessor.h"

#include <gtest/gtest.h>

// The PLUG tab: the internal instrument's menu and button, the synth volume, the scan items
// and the Scan button, what the instruments report, the first scan, and where the group sits.

namespace
{
using testsupport::plugin;
using menutext::linesOf;
using Items = juce::StringArray;

// Follows the instrument's name on the button while its load is pending, with the leading space
// included. The bytes are the UTF-8 form of the character, so the string has to go through
// fromUTF8.
const auto ellipsis = juce::String::fromUTF8 (" \xe2\x80\xa6");

/** Scans from now look only in ~/.vst3, emptied of what earlier tests of the process put there,
    with this helper (a missing file: none). */
void scanNothingWith (const juce::File& helper)
{
    // The order matters: the environment goes back to the standard first and only then gets its
    // two overrides. Assigning the standard last would undo them, and leaving it out would keep
    // whatever else an earlier test had changed.
    juce::File ("~/.vst3").deleteRecursively();
    auto& environment = ScanEnvironment::current();
    environment = ScanEnvironment::standard();
    environment.helperFile = helper;
    // The format argument is ignored, so each plug-in format is sent to the same emptied folder.
    environment.searchPath = [] (juce::AudioPluginFormat&) { return juce::FileSearchPath (juce::File ("~/.vst3").getFullPathName()); };
}

juce::File missingHelper()
{
    return juce::File ("~/no-such-helper");
}

// Takes a path such as "E-Pianos/CP80/CP80.sfz" below the data folder's Instruments folder and
// returns the written file, whose parent a test can delete to make the instrument vanish again.
// Menus see the new instrument only through a catalogue listed afterwards.
juce::File installInstrument (const juce::String& relativePath)
{
    return sampledtest::writeInstrument (getDataFolder().getChildFile ("Instruments").getChildFile (relativePath));
}

// Takes the place of the ellipsis after the instrument's name when the load is held up by reading
// files rather than by a busy player.
const auto waitingForFiles = juce::String (" (waiting for its files)");

/** An editor on the PLUG tab, without sample files, whose scans look only in the empty ~/.vst3
    and find nothing. */
struct SoundSourceEditor
{
    // Dereferences the harness's pointer on each call, so it must not be used once a test has
    // reset harness->editor.
    AudioPluginAudioProcessorEditor& editor() { return *harness->editor; }
    AudioPluginAudioProcessor& processor() { return *harness->processor; }
    ExternalInstrument& hosted() { return *harness->processor->soundSources.externalInstrument; }

    // The preparation sits in a member's constructor because members are initialised in
    // declaration order. A constructor body of SoundSourceEditor would run only after harness, and
    // with it the processor, had been made.
    struct Surroundings
    {
        Surroundings()
        {
            useNoLayouts();
            // Menu ids count up from 100 through the catalogue, so an instrument left by an
            // earlier test would shift the ids the tests choose by.
            getDataFolder().getChildFile ("Instruments").deleteRecursively();
            scanNothingWith (missingHelper());
        }
    } surroundings;     // before the processor, which takes the scan environment when it is made
    std::unique_ptr<EditorHarness> harness = std::make_unique<EditorHarness> (plugin);
};
} // namespace

//==============================================================================
TEST (EditorSoundSource, TheInstrumentMenuListsTheInstalledInstrumentsAndTheChoiceWhileTheSelectorIsHidden)
{
    SoundSourceEditor fixture;
    auto& editor = fixture.editor();
    editor.topBar.setPluginMode (0);
    ASSERT_TRUE (editor.topBar.soundSource.pluginModeSelector.isVisible());

    // Without sample files only the synth, not ticked: cp80 is chosen but missing.
    auto catalogue = listInternalInstruments (internalInstrumentRoots());
    // A line from linesOf is the item's id and text, then "ticked" or "off" where that applies;
    // "---" is a separator. The synth holds 100 even when it is the only entry.
    EXPECT_EQ (linesOf (editor.topBar.soundSource.createInstrumentMenu (catalogue)), Items ({ "100 Synth" }));

    installInstrument ("E-Pianos/CP80/CP80.sfz");
    installInstrument ("E-Pianos/Pianet T/Pianet T.sfz");
    // The catalogue is a list taken at one moment, so it is read again after the two installs.
    // CP80 then gets 101 and is ticked without being chosen here, since the stored choice was cp80
    // from the start.
    catalogue = listInternalInstruments (internalInstrumentRoots());
    EXPECT_EQ (linesOf (editor.topBar.soundSource.createInstrumentMenu (catalogue)), Items ({ "100 Synth", "101 CP80 El. Grand ticked", "102 Pianet T" }));

    // Too narrow for the selector: the menu offers the choice.
    editor.setSize (460, 740);
    ASSERT_FALSE (editor.topBar.soundSource.pluginModeSelector.isVisible());
    // The mode choice uses 10 and 11, well below the instruments' 100 and up, so one callback can
    // tell both kinds of result apart in the same menu.
    EXPECT_EQ (linesOf (editor.topBar.soundSource.createInstrumentMenu (catalogue)),
               Items ({ "10 Internal synth ticked", "11 External plugin", "---", "100 Synth", "101 CP80 El. Grand ticked", "102 Pianet T" }));
}

TEST (EditorSoundSource, InstrumentMenuResultsChooseFromTheCatalogueTheMenuShowed)
{
    SoundSourceEditor fixture;
    auto& editor = fixture.editor();
    auto& processor = fixture.processor();
    installInstrument ("E-Pianos/CP80/CP80.sfz");
    const auto pianet = installInstrument ("E-Pianos/Pianet T/Pianet T.sfz");
    // The callback is made from the catalogue as it is now, with ids 100 to 102 for Synth, CP80
    // and Pianet T. Later changes on disk do not alter what an id means to it.
    const auto choose = editor.topBar.soundSource.instrumentMenuCallback (listInternalInstruments (internalInstrumentRoots()));

    editor.layouts.setLayoutModified (false);
    // None of these may choose anything: 0 is what JUCE reports for a dismissed menu, 12 lies just
    // past the mode ids, 99 just below the first instrument and 103 just past the last, 102.
    for (const int nothing : { 0, 1, 2, 12, 99, 103, 10000 })
        choose (nothing);
    EXPECT_EQ (processor.soundSources.internalInstrument.get(), "cp80");
    EXPECT_FALSE (editor.layouts.isLayoutModified());

    choose (100);
    EXPECT_EQ (processor.soundSources.internalInstrument.get(), "synth");
    EXPECT_EQ (editor.topBar.soundSource.instrumentButton.getButtonText(), "Synth");
    EXPECT_TRUE (editor.layouts.isLayoutModified());

    // The Pianet's files went while the menu was open: the entry it showed is still chosen, and
    // with nothing to load the button names the synth.
    pianet.getParentDirectory().deleteRecursively();
    // The flag is cleared before the next choice; otherwise the mark left by choosing the synth
    // would satisfy the check below by itself.
    editor.layouts.setLayoutModified (false);
    choose (102);
    EXPECT_EQ (processor.soundSources.internalInstrument.get(), "pianet");
    EXPECT_EQ (editor.topBar.soundSource.instrumentButton.getButtonText(), "Synth");
    EXPECT_TRUE (editor.layouts.isLayoutModified());

    editor.layouts.setLayoutModified (false);
    // Ids 11 and 10 go through the same callback as the instruments. Each must move both the bar's
    // mode and the processor's sound source, so the two are checked side by side in both
    // directions.
    choose (11);
    EXPECT_EQ (editor.topBar.getPluginMode(), 1);
    EXPECT_EQ (processor.soundSources.soundSource.load(), (int) SoundSources::hostedPluginSource);
    EXPECT_TRUE (editor.layouts.isLayoutModified());
    choose (10);
    EXPECT_EQ (editor.topBar.getPluginMode(), 0);
    EXPECT_EQ (processor.soundSources.soundSource.load(), (int) SoundSources::internalInstrumentSource);
}

TEST (EditorSoundSource, TheInstrumentButtonSaysSynthWithoutFilesAndWaitsForALoad)
{
    SoundSourceEditor fixture;
    auto& editor = fixture.editor();
    auto& sampled = *fixture.processor().soundSources.sampledInstrument;
    EXPECT_EQ (fixture.processor().soundSources.internalInstrument.get(), "cp80");
    EXPECT_EQ (editor.topBar.soundSource.instrumentButton.getButtonText(), "Synth");

    installInstrument ("E-Pianos/Wurlitzer EP200/Wurlitzer EP200.sfz");
    const auto choose = editor.topBar.soundSource.instrumentMenuCallback (listInternalInstruments (internalInstrumentRoots()));
    {
        // A busy player keeps the load waiting.
        const testsupport::LockHolder busy (sampled.lock);
        // With one instrument installed, 101 is the Wurlitzer. The lock is held until the end of
        // this block, so the load cannot finish between the choice and the two checks on the
        // pending state.
        choose (101);
        EXPECT_TRUE (sampled.isLoading());
        EXPECT_EQ (editor.topBar.soundSource.instrumentButton.getButtonText(), "Wurlitzer EP200" + ellipsis);
    }
    // The lock is free from here on and the load can complete. Its end reaches the button later,
    // hence the polling; the streamed text shows what the button said if the wait runs out.
    ASSERT_TRUE (sampledtest::waitFor ([&] { return editor.topBar.soundSource.instrumentButton.getButtonText() == "Wurlitzer EP200"; }))
        << editor.topBar.soundSource.instrumentButton.getButtonText();
    EXPECT_TRUE (sampled.isLoaded());
}

TEST (EditorSoundSource, TheInstrumentButtonSaysThatALoadWaitsForItsFilesWhileTheNextLoadGoesOn)
{
    SoundSourceEditor fixture;
    auto& editor = fixture.editor();
    auto& sampled = *fixture.processor().soundSources.sampledInstrument;
    auto& button = editor.topBar.soundSource.instrumentButton;
    editor.topBar.setPluginMode (0);
    installInstrument ("E-Pianos/Wurlitzer EP200/Wurlitzer EP200.sfz");
    installInstrument ("E-Pianos/Pianet T/Pianet T.sfz");
    const auto choose = editor.topBar.soundSource.instrumentMenuCallback (listInternalInstruments (internalInstrumentRoots()));
    // Polls until the button shows the text. Each round ticks the harness first, so the editor
    // gets the chance to update the button before it is read.
    const auto shows = [&] (const juce::String& text)
    {
        return sampledtest::waitFor ([&]
        {
            fixture.harness->tick();
            return button.getButtonText() == text;
        });
    };

    stalledreads::StalledReader stalled;
    // A copy of the working reader, taken before the stalling one replaces it, so that it can be
    // put back for the second load.
    const auto reader = sampled.reader;
    sampled.reader = stalled.stall (reader);
    // Ids follow the catalogue's order, which is not alphabetical: the Wurlitzer is 101 and the
    // Pianet 102.
    choose (101);
    ASSERT_TRUE (shows ("Wurlitzer EP200" + waitingForFiles)) << button.getButtonText();
    EXPECT_EQ (button.getWidth(), button.getIdealWidth()) << "the bar makes room for the longer name";

    // The working reader returns before the second choice, so only the first load is stuck. The
    // stalled read is let go at the very end, which means the Pianet has to load while the
    // Wurlitzer's read is still blocked.
    sampled.reader = reader;
    choose (102);
    ASSERT_TRUE (shows ("Pianet T")) << button.getButtonText();
    EXPECT_TRUE (sampled.isLoaded());
    stalled.letGo();
}

TEST (EditorSoundSource, TheSliderSetsTheSynthVolumeAndFollowsALayout)
{
    SoundSourceEditor fixture;
    auto& editor = fixture.editor();
    auto& processor = fixture.processor();
    // A slider snaps to multiples of its interval, computed in floating point, for instance 70
    // times 0.01. EXPECT_DOUBLE_EQ allows for the last few bits where an exact comparison might
    // fail.
    EXPECT_DOUBLE_EQ (editor.topBar.soundSource.synthVolumeSlider.getValue(), 0.7);
    EXPECT_EQ (editor.topBar.soundSource.synthVolumeSlider.getMinimum(), 0.0);
    EXPECT_EQ (editor.topBar.soundSource.synthVolumeSlider.getMaximum(), 1.0);
    EXPECT_EQ (editor.topBar.soundSource.synthVolumeSlider.getInterval(), 0.01);

    // Without this precondition, a save already pending would make the later check pass whatever
    // the slider did.
    ASSERT_FALSE (editor.layouts.isLayoutSavePending());
    // The synchronous notification runs the slider's listeners before setValue returns, so the
    // gain and the pending save can be checked straight away.
    editor.topBar.soundSource.synthVolumeSlider.setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.soundSources.synth.gain.load(), 0.25f);
    EXPECT_TRUE (editor.layouts.isLayoutSavePending());
    EXPECT_FALSE (editor.layouts.isLayoutModified()) << "a save, not a change of the layout";

    // Writing the gain directly stands in for a layout that sets it. The slider does not watch the
    // value; refreshSourceControls brings it over. 0.5 is exact as float and as double, so no
    // rounding enters the comparison.
    processor.soundSources.synth.gain = 0.5f;
    editor.topBar.refreshSourceControls();
    EXPECT_DOUBLE_EQ (editor.topBar.soundSource.synthVolumeSlider.getValue(), 0.5);
}

//==============================================================================
TEST (EditorSoundSource, TheSoundSourceMenuShowsTheScanItemsOrTheRunningScan)
{
    SoundSourceEditor fixture;
    auto& editor = fixture.editor();
    auto& hosted = fixture.hosted();
    editor.topBar.setPluginMode (1);
    // The menu at rest, kept in a variable because it must come back unchanged once the scan has
    // ended.
    const Items idle { "10 Internal synth", "11 External plugin ticked", "---", "1 No plugins found off", "---",
                       "2 Open plugin editor off", "---", "3 Rescan plugins...", "4 Scan all plugins (thorough)..." };
    EXPECT_EQ (linesOf (editor.topBar.soundSource.createPluginMenu()), idle);

    // Nothing found yet is no news while a scan runs; JUCE joins the two separators.
    hosted.onScanProgress (3, 40, "Strings.vst3");
    EXPECT_EQ (linesOf (editor.topBar.soundSource.createPluginMenu()),
               Items ({ "10 Internal synth", "11 External plugin ticked", "---", "2 Open plugin editor off", "---",
                        "3 Scanning 3/40... off", "3 Now: Strings.vst3 off" }));
    // An empty file name means that no file is being examined: the count stays and the "Now:" line
    // goes.
    hosted.onScanProgress (4, 40, {});
    EXPECT_EQ (linesOf (editor.topBar.soundSource.createPluginMenu()),
               Items ({ "10 Internal synth", "11 External plugin ticked", "---", "2 Open plugin editor off", "---", "3 Scanning 4/40... off" }));

    // Done equal to total marks the end of the scan. Both counters fall back to 0, and the menu
    // offers its scan items again instead of showing "40/40".
    hosted.onScanProgress (40, 40, {});
    EXPECT_EQ (editor.topBar.soundSource.scanProgressDone, 0);
    EXPECT_EQ (editor.topBar.soundSource.scanProgressTotal, 0);
    EXPECT_EQ (linesOf (editor.topBar.soundSource.createPluginMenu()), idle);

    // A loaded plug-in is ticked and its editor may open.
    juce::PluginDescription organ;
    organ.name = "Organ";
    // The list is filled by hand because scans find nothing here. An entry's id is 100 plus its
    // index, so Organ at index 0 is 100.
    editor.topBar.soundSource.pluginList.add (organ);
    hosted.installInstance (std::make_unique<hostingtest::FakeInstance> ("Organ", hostingtest::FakeBehaviour()));
    EXPECT_EQ (linesOf (editor.topBar.soundSource.createPluginMenu()),
               Items ({ "10 Internal synth", "11 External plugin ticked", "---", "100 Organ ticked", "---", "2 Open plugin editor", "---",
                        "3 Rescan plugins...", "4 Scan all plugins (thorough)..." }));
}

TEST (EditorSoundSource, TheMainMenuOffersTheScanItemsWhenThePlugInControlsDoNotFit)
{
    SoundSourceEditor fixture;
    auto& editor = fixture.editor();
    editor.setSize (300, 400);
    editor.topBar.setPluginMode (1);
    ASSERT_TRUE (editor.topBar.areSourceControlsCollapsed());
    // The same choices as in the sound source menu under other ids: 10 and 11 become 20 and 21,
    // and 2, 3 and 4 become 30, 31 and 32. The main menu already uses 2 and 4 for its own items.
    const Items start { "2 Settings...", "4 Reset stuck notes", "---", "20 Internal synth", "21 External plugin ticked", "---",
                        "30 Open plugin editor off", "---" };

    auto expected = start;
    expected.addArray ({ "31 Rescan plugins...", "32 Scan all plugins (thorough)..." });
    EXPECT_EQ (linesOf (editor.topBar.createMainMenu ({})), expected);

    fixture.hosted().onScanProgress (3, 40, "Strings.vst3");
    expected = start;
    // Both status lines carry 31, the id of the rescan item they replace. They are disabled, so
    // the shared id cannot be chosen.
    expected.addArray ({ "31 Scanning 3/40... off", "31 Now: Strings.vst3 off" });
    EXPECT_EQ (linesOf (editor.topBar.createMainMenu ({})), expected);
}

TEST (EditorSoundSource, ScanResultsStartAFastOrAThoroughScanFromEitherMenu)
{
    // A thorough scan forgives the files that failed before; a fast one keeps them out.
    struct Case { const char* menu; int id; bool thorough; };
    const Case cases[] = { { "source", 3, false }, { "source", 4, true }, { "main", 31, false }, { "main", 32, true } };
    for (const auto& c : cases)
    {
        SoundSourceEditor fixture;
        auto& editor = fixture.editor();
        auto& hosted = fixture.hosted();
        // The entry serves as a probe: it is gone after a thorough scan and still there after a
        // fast one, which tells the two apart although neither finds a plug-in.
        hosted.knownPlugins.addToBlacklist ("/plugins/Broken.vst3");
        editor.layouts.setLayoutModified (false);
        int finished = 0;
        // Replaces the handler the editor installed, so this test sees the end of the scan in
        // place of the editor.
        hosted.onScanFinished = [&finished] { ++finished; };

        const auto choose = juce::String (c.menu) == "main" ? editor.topBar.mainMenuCallback ({}) : editor.topBar.soundSource.pluginMenuCallback();
        choose (c.id);
        const auto label = juce::String (c.menu) + " " + juce::String (c.id);
        // Checked without waiting: with no plug-ins to examine, the scan ends before the menu
        // callback returns. Exactly 1 also rules out a choice that starts two scans.
        EXPECT_EQ (finished, 1) << label;
        EXPECT_EQ (hosted.knownPlugins.getBlacklistedFiles().isEmpty(), c.thorough) << label;
        EXPECT_FALSE (editor.layouts.isLayoutModified()) << label;
    }
}

TEST (EditorSoundSource, PlugInResultsLoadTheListedPlugInWithoutMarkingTheLayout)
{
    struct Case { const char* menu; int id; };
    // Plug-ins start at 100 in the source menu and at 10000 in the main menu. Strings has index 0
    // and Organ index 1, so 101 and 10001 both mean Organ.
    for (const auto& c : { Case { "source", 101 }, Case { "main", 10001 } })
    {
        SoundSourceEditor fixture;
        auto& editor = fixture.editor();
        auto& hosted = fixture.hosted();
        for (const auto* name : { "Strings", "Organ" })
        {
            juce::PluginDescription description;
            description.name = name;
            editor.topBar.soundSource.pluginList.add (description);
        }
        editor.layouts.setLayoutModified (false);
        // The generation changes when a load starts, so comparing it with this value shows whether
        // a choice began one, without waiting for the result.
        const auto generation = hosted.generation.load();

        const auto choose = juce::String (c.menu) == "main" ? editor.topBar.mainMenuCallback ({}) : editor.topBar.soundSource.pluginMenuCallback();
        // One past Organ is index 2 in a list of two. The id must be ignored rather than used as
        // an index.
        choose (c.id + 1);
        EXPECT_EQ (hosted.generation.load(), generation) << c.menu << ": beyond the list";

        // The loading marker names the plug-in whose creation started.
        choose (c.id);
        EXPECT_NE (hosted.generation.load(), generation) << c.menu;
        juce::String loading;
        EXPECT_TRUE (readLoadingMarker (loading)) << c.menu;
        EXPECT_EQ (loading, "Organ") << c.menu;
        EXPECT_FALSE (editor.layouts.isLayoutModified()) << c.menu;
        // The description names no file, so the load ends in a toast. Waiting for it lets the load
        // run its course before the fixture goes and the next case begins.
        ASSERT_TRUE (sampledtest::waitFor ([&] { return editor.overlays.recordOverlay.getToast().isVisible(); })) << c.menu << ": no such plug-in";
    }
}

//==============================================================================
TEST (EditorSoundSource, TheScanButtonCountsTheRunningScanAndTheListFollowsIt)
{
    SoundSourceEditor fixture;
    auto& editor = fixture.editor();
    auto& hosted = fixture.hosted();
    editor.topBar.setPluginMode (1);
    ASSERT_TRUE (editor.topBar.soundSource.scanButton.isVisible());
    EXPECT_EQ (editor.topBar.soundSource.scanButton.getButtonText(), "Scan");
    EXPECT_EQ (editor.topBar.soundSource.scanButton.getTooltip(), "Rescan plugin folders");

    // No scan is running; the test calls the handler the editor installed, with files done, files
    // in total and the current file. That makes each stage reproducible.
    hosted.onScanProgress (3, 40, "Strings.vst3");
    EXPECT_EQ (editor.topBar.soundSource.scanButton.getButtonText(), "3/40");
    EXPECT_FALSE (editor.topBar.soundSource.scanButton.isEnabled());
    EXPECT_EQ (editor.topBar.soundSource.scanButton.getTooltip(), "Scanning: Strings.vst3");
    EXPECT_EQ (editor.topBar.soundSource.scanCurrentFile, "Strings.vst3");

    // A plug-in found during the scan joins the list at once.
    juce::PluginDescription synth;
    synth.name = "Found Synth";
    synth.pluginFormatName = "VST3";
    synth.fileOrIdentifier = "/plugins/Found.vst3";
    synth.isInstrument = true;
    hosted.knownPlugins.addType (synth);
    // The new type is in knownPlugins, but the bar shows its own pluginList. The next progress
    // report brings it across, long before the scan ends. The empty file name also returns the
    // tooltip to its resting text while the count goes on.
    hosted.onScanProgress (4, 40, {});
    EXPECT_EQ (editor.topBar.soundSource.scanButton.getTooltip(), "Rescan plugin folders");
    // An assertion that ends the test, because the next line reads index 0.
    ASSERT_EQ (editor.topBar.soundSource.pluginList.size(), 1);
    EXPECT_EQ (editor.topBar.soundSource.pluginList[0].name, "Found Synth");

    hosted.onScanProgress (40, 40, {});
    EXPECT_EQ (editor.topBar.soundSource.scanButton.getButtonText(), "Scan");
    EXPECT_TRUE (editor.topBar.soundSource.scanButton.isEnabled());
    EXPECT_EQ (editor.topBar.soundSource.scanButton.getTooltip(), "Rescan plugin folders");

    // The button starts a fast scan, which finds nothing more here.
    int finished = 0;
    hosted.onScanFinished = [&finished] { ++finished; };
    // JUCE delivers triggerClick through the message queue, so the scan has not started when this
    // returns. The count is therefore polled, unlike after a direct call of a menu callback.
    editor.topBar.soundSource.scanButton.triggerClick();
    ASSERT_TRUE (sampledtest::waitFor ([&] { return finished == 1; }));
}

TEST (EditorSoundSource, AFailedLoadIsLoggedAndToastedAndALoadedPlugInMarksTheLayout)
{
    SoundSourceEditor fixture;
    auto& editor = fixture.editor();
    auto& hosted = fixture.hosted();
    editor.topBar.setPluginMode (1);
    editor.layouts.setLayoutModified (false);
    // Made before the load, so that the failure's line counts as new.
    const LogWatch log;

    // No format knows a plug-in without a file.
    juce::PluginDescription unknown;
    unknown.name = "Unknown";
    hosted.loadPlugin (unknown);
    auto& toast = editor.overlays.recordOverlay.getToast();
    ASSERT_TRUE (sampledtest::waitFor ([&] { return toast.isVisible(); }));
    // The wording is not fixed here. Whatever the toast says must also be the text of the single
    // log line after its prefix.
    const auto message = toast.getText();
    EXPECT_TRUE (message.isNotEmpty());
    EXPECT_EQ (log.newLinesStartingWith ("External instrument: "), Items ("External instrument: " + message));
    // The toast's timer is set to 3000 milliseconds.
    EXPECT_EQ (toast.getTimerInterval(), 3000);
    EXPECT_FALSE (editor.layouts.isLayoutModified());

    // An instance arrives as a finished creation announces it.
    hosted.installInstance (std::make_unique<hostingtest::FakeInstance> ("Organ", hostingtest::FakeBehaviour()));
    // installInstance only puts the instance in place; the announcement is a separate call, made
    // by hand here. The layout is marked at this point, when a plug-in has arrived, and not when a
    // load starts or fails.
    hosted.onPluginLoaded();
    EXPECT_EQ (editor.topBar.soundSource.pluginButton.getButtonText(), "Organ");
    EXPECT_TRUE (editor.topBar.soundSource.openPluginButton.isEnabled());
    EXPECT_TRUE (editor.layouts.isLayoutModified());
}

TEST (EditorSoundSource, TheEditorLetsGoOfTheInstrumentsCallbacks)
{
    SoundSourceEditor fixture;
    auto& hosted = fixture.hosted();
    auto& sampled = *fixture.processor().soundSources.sampledInstrument;
    EXPECT_TRUE (hosted.onScanProgress && hosted.onScanFinished && hosted.onPluginLoaded && hosted.onLoadFailed && hosted.onBeforeUnload);
    EXPECT_TRUE (sampled.onLoadFinished);

    // Only the editor goes; the processor and its instruments live on, as when a host closes the
    // plug-in's window. A callback left set would call into the destroyed editor. The checks below
    // join the callbacks with "or", so a single one left behind fails the test.
    fixture.harness->editor.reset();
    EXPECT_FALSE (hosted.onScanProgress || hosted.onScanFinished || hosted.onPluginLoaded || hosted.onLoadFailed || hosted.onBeforeUnload);
    EXPECT_FALSE (sampled.onLoadFinished);
}

TEST (EditorSoundSource, TheFirstEditorScansOnceWhenTheHelperIsThere)
{
    // A scan needs both a helper file and no completed scan on record. Each of the other two rows
    // takes away one of these conditions.
    struct Case { const char* what; bool helper; bool completedBefore; bool scans; };
    const Case cases[] = {
        { "helper, never scanned", true, false, true },
        { "no helper", false, false, false },
        { "helper, scanned before", true, true, false },
    };
    for (const auto& c : cases)
    {
        useNoLayouts();
        // The record of a completed scan is kept in this file, so it goes before each case;
        // otherwise the first case would depend on earlier tests.
        pluginListFile().deleteFile();
        const auto helper = testsupport::writeText (juce::File ("~/SonolumePluginScanner"), "#!/bin/sh\n");
        scanNothingWith (c.helper ? helper : missingHelper());
        // A processor made only for this statement writes the list as completed and is destroyed.
        // The harness's processor then finds the record on disk, as in a later session.
        if (c.completedBefore)
            testsupport::makeProcessor (plugin)->soundSources.externalInstrument->savePluginList (true);

        // Counts the scans that look for files.
        int searches = 0;
        auto& environment = ScanEnvironment::current();
        // The capture copies the present search function before the assignment replaces it, so the
        // wrapper calls the old function and not itself. It must be in place before the harness is
        // made, since the first scan starts with the editor.
        environment.searchPath = [&searches, search = environment.searchPath] (juce::AudioPluginFormat& format)
        {
            ++searches;
            return search (format);
        };

        EditorHarness harness (plugin);
        // Only zero or more matters: the function is asked per format, so one scan may call it
        // several times.
        EXPECT_EQ (searches > 0, c.scans) << c.what;
        EXPECT_EQ (harness.processor->soundSources.externalInstrument->scanCompleted, c.scans || c.completedBefore) << c.what;
        // The wrapper refers to searches, which ends with this round of the loop, while the
        // environment lives on.
        environment.searchPath = nullptr;
    }
}

//==============================================================================
TEST (EditorSoundSource, ThePlugInTabsGroupGivesWayAsTheTopBarNarrows)
{
    canvastest::resetLook();
    SoundSourceEditor fixture;
    auto& editor = fixture.editor();
    using R = juce::Rectangle<int>;
    // An empty rectangle, which is also what the lambda below returns for a hidden control, so one
    // comparison covers both place and visibility.
    const R none;

    // x from the wordmark's right edge; none: not shown.
    struct Case { int width; int pluginMode; R selector, button, slider, open, scan; };
    // Controls stand 8 pixels apart: 173 + 72 + 8 = 253, then 253 + 120 + 8 = 381, then 381 + 46 +
    // 8 = 435. A changed width therefore moves each control to its right.
    const Case cases[] = {
        { 1100, 0, { 173, 9, 72, 28 }, { 253, 9, 120, 28 }, { 381, 9, 160, 28 }, none, none },
        { 1100, 1, { 173, 9, 72, 28 }, { 253, 9, 120, 28 }, none, { 381, 9, 46, 28 }, { 435, 9, 61, 28 } },
        { 1040, 0, { 173, 9, 72, 28 }, { 253, 9, 120, 28 }, { 381, 9, 160, 28 }, none, none },
        { 1040, 1, { 173, 9, 72, 28 }, { 253, 9, 120, 28 }, none, { 381, 9, 46, 28 }, { 435, 9, 61, 28 } },
        // Compact: the buttons take their own width, the plug-in's only its dot and arrow.
        { 1000, 0, { 173, 9, 72, 28 }, { 253, 9, 60, 28 }, { 321, 9, 64, 28 }, none, none },
        { 1000, 1, { 173, 9, 72, 28 }, { 253, 9, 43, 28 }, none, none, none },
        // The options button's step leaves no room for INT and EXT: the instrument button alone.
        { 700, 0, none, { 173, 9, 60, 28 }, none, none, none },
        { 700, 1, { 173, 9, 72, 28 }, { 253, 9, 43, 28 }, none, none, none },
        // The EDIT and window buttons leave no room: the main menu offers the group.
        { 460, 0, none, none, none, none, none },
        { 460, 1, none, none, none, none, none },
    };

    for (const auto& c : cases)
    {
        editor.topBar.setPluginMode (c.pluginMode);
        editor.setSize (c.width, 740);
        ASSERT_EQ (editor.topBar.getSourceMode(), pluginTab);
        // The wordmark's width depends on the font, so it is measured and subtracted to keep the
        // table free of it. Below 620 pixels the offset is a fixed 8; here that concerns only the
        // 460 rows, where the group is hidden.
        const auto mark = c.width < 620 ? 8 : juce::roundToInt (getNoteFont (13.0f, 600).getStringWidthFloat ("SONOLUME")) + 15;
        const auto label = juce::String (c.width) + " px, " + (c.pluginMode == 1 ? "EXT" : "INT");
        const auto where = [mark] (const juce::Component& control) { return control.isVisible() ? control.getBounds().translated (-mark, 0) : R(); };

        // The two buttons have different types. Casting one operand to the base class gives the
        // conditional expression a common type and keeps it a reference.
        auto& button = c.pluginMode == 1 ? static_cast<juce::Component&> (editor.topBar.soundSource.pluginButton) : editor.topBar.soundSource.instrumentButton;
        auto& other = c.pluginMode == 1 ? static_cast<juce::Component&> (editor.topBar.soundSource.instrumentButton) : editor.topBar.soundSource.pluginButton;
        EXPECT_EQ (where (editor.topBar.soundSource.pluginModeSelector), c.selector) << label;
        EXPECT_EQ (where (button), c.button) << label;
        EXPECT_FALSE (other.isVisible()) << label;
        EXPECT_EQ (where (editor.topBar.soundSource.synthVolumeSlider), c.slider) << label;
        EXPECT_EQ (where (editor.topBar.soundSource.openPluginButton), c.open) << label;
        EXPECT_EQ (where (editor.topBar.soundSource.scanButton), c.scan) << label;
        // Hiding the selector is not enough to count as collapsed: at 700 in the INT mode the
        // instrument button still stands in the bar. Only the 460 rows hand the group to the main
        // menu.
        EXPECT_EQ (editor.topBar.areSourceControlsCollapsed(), c.width == 460) << label;
        EXPECT_FALSE (editor.topBar.sources.midiInButton.isVisible() || editor.topBar.sources.audioButton.isVisible()) << label;
    }
}

TEST (EditorSoundSource, PicturesOfThePlugInTab)
{
    // waiting: the instrument's load waits for a file that does not answer.
    struct Picture { const char* name; int pluginMode; bool scanning; bool waiting; };
    const Picture pictures[] = { { "int", 0, false, false }, { "ext", 1, false, false }, { "scan", 1, true, false }, { "waiting", 0, false, true } };
    // Two themes with four states each give eight pictures, every one from a fresh fixture, so
    // that a scan or a stalled load does not show up in the next.
    for (const int themeMode : { 0, 1 })
    {
        for (const auto& picture : pictures)
        {
            SoundSourceEditor fixture;
            auto& editor = fixture.editor();
            canvastest::resetLook();
            applyTheme (themeMode, juce::Colour (0xFFFF5B5B));
            // The theme changes after the editor was built, so the editor has to take up the new
            // look before it is painted.
            editor.refreshLook();
            editor.topBar.setPluginMode (picture.pluginMode);
            if (picture.scanning)
                fixture.hosted().onScanProgress (3, 40, "Strings.vst3");
            editor.setSize (1100, 740);
            stalledreads::StalledReader stalled;
            if (picture.waiting)
            {
                installInstrument ("E-Pianos/Wurlitzer EP200/Wurlitzer EP200.sfz");
                auto& sampled = *fixture.processor().soundSources.sampledInstrument;
                // The working reader is not kept, as it is in the load test: this fixture makes no
                // second load.
                sampled.reader = stalled.stall (sampled.reader);
                editor.topBar.soundSource.instrumentMenuCallback (listInternalInstruments (internalInstrumentRoots())) (101);
                ASSERT_TRUE (sampledtest::waitFor ([&]
                {
                    fixture.harness->tick();
                    return editor.topBar.soundSource.instrumentButton.getButtonText().endsWith (waitingForFiles);
                }));
            }

            // Keeps the top 46 pixels, the height of the bar: a control at y 9 with a height of 28
            // leaves 9 below it.
            const auto image = canvastest::paintComponent (editor).getClippedImage ({ 0, 0, 1100, 46 });
            const auto& shown = picture.pluginMode == 0 ? static_cast<juce::Component&> (editor.topBar.soundSource.synthVolumeSlider) : editor.topBar.soundSource.scanButton;
            ASSERT_TRUE (shown.isVisible()) << picture.name;

            // Something of the slider or the Scan button is drawn over the bar.
            int drawn = 0;
            // These bounds are relative to the control's parent but are used as image coordinates,
            // which holds while the bar starts at the editor's top left corner.
            const auto area = shown.getBounds();
            for (int x = area.getX(); x < area.getRight(); ++x)
                for (int y = area.getY(); y < area.getBottom(); ++y)
                    drawn += image.getPixelAt (x, y) != theme().barBackground ? 1 : 0;
            // A low threshold that accepts any real drawing without tying the test to fonts or
            // colours: a Scan button of 61 by 28 covers 1708 pixels. An unpainted control would
            // count 0.
            EXPECT_GT (drawn, 40) << picture.name;

            testsupport::savePicture (image, "editor-plug-" + juce::String (picture.name) + "-" + themeName (themeMode) + ".png");
            // Called in each round, including those where nothing was stalled; in the waiting
            // picture it releases the blocked read before the fixture is destroyed.
            stalled.letGo();
        }
    }
    // The look is shared between tests, so the theme set last here must not colour the ones that
    // follow.
    canvastest::resetLook();
}
