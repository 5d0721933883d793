/*
 * Compares the top bar's sound-source and MIDI file menus with lists of text lines, then feeds
 * result ids to the callbacks that answer them. The menu tests set state on the editor, processor
 * or player directly, build the menu again and compare its lines: an id, the item's text, then
 * "ticked" or "off" where it applies, with "---" for a separator. The result tests take a callback
 * once and call it with plain numbers, so no menu has to be shown. Effects are then read from the
 * hosted instrument, the player and the top bar.
 */
#include "tests/editor/EditorHarness.h"
#include "tests/editor/MenuText.h"
#include "tests/instruments/hosting/HostingTestSupport.h"
#include "tests/instruments/player/LoadedFiles.h"

#include <gtest/gtest.h>

// The sound-source menu behind the plug-in button and the MIDI file menu behind the file
// button, item by item, and what their results do.

namespace
{
using testsupport::plugin;

using menutext::linesOf;
using Items = juce::StringArray;

// Only the name is filled in, which is enough for a menu that lists names and ticks the loaded
// one.
juce::PluginDescription named (const juce::String& name)
{
    juce::PluginDescription description;
    description.name = name;
    return description;
}
} // namespace

TEST (EditorSourceMenus, TheSoundSourceMenuWithoutPlugIns)
{
    useNoLayouts();
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;

    // Mode 0 gives the short menu: while the internal synth is chosen, no plug-in list and no scan
    // item follows.
    editor.topBar.setPluginMode (0);
    EXPECT_EQ (linesOf (editor.topBar.soundSource.createPluginMenu()), Items ({ "10 Internal synth ticked", "11 External plugin" }));

    editor.topBar.setPluginMode (1);
    // The row under id 1 only informs and is off; id 2 is off because no plug-in is loaded. The
    // list is kept in a constant because the same menu has to come back once a scan is over.
    const Items withoutPlugIns { "10 Internal synth", "11 External plugin ticked", "---", "1 No plugins found off", "---",
                                 "2 Open plugin editor off", "---", "3 Rescan plugins...", "4 Scan all plugins (thorough)..." };
    EXPECT_EQ (linesOf (editor.topBar.soundSource.createPluginMenu()), withoutPlugIns);

    // Nothing found yet is no news while a scan runs.
    editor.topBar.soundSource.scanProgressDone = 3;
    // 3 of 40 counts as a running scan: the "No plugins found" row goes, and one disabled progress
    // row under id 3 replaces both scan items.
    editor.topBar.soundSource.scanProgressTotal = 40;
    EXPECT_EQ (linesOf (editor.topBar.soundSource.createPluginMenu()),
               Items ({ "10 Internal synth", "11 External plugin ticked", "---", "2 Open plugin editor off", "---", "3 Scanning 3/40... off" }));

    // Done equal to total, 40 of 40, already means finished; neither number has to return to zero.
    editor.topBar.soundSource.scanProgressDone = 40;
    EXPECT_EQ (linesOf (editor.topBar.soundSource.createPluginMenu()), withoutPlugIns);
}

TEST (EditorSourceMenus, TheSoundSourceMenuTicksTheLoadedPlugInAndOpensItsEditor)
{
    useNoLayouts();
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    editor.topBar.setPluginMode (1);
    // The names go straight into the list the menu reads, so no scan is needed. An entry's id is
    // 100 plus its position: Strings at 0 becomes 100, Organ at 1 becomes 101.
    editor.topBar.soundSource.pluginList.add (named ("Strings"));
    editor.topBar.soundSource.pluginList.add (named ("Organ"));
    // The second name is the loaded one, so a tick that merely fell on the first entry would fail.
    // An instance being there also turns item 2 on.
    harness.processor->soundSources.externalInstrument->installInstance (std::make_unique<hostingtest::FakeInstance> ("Organ", hostingtest::FakeBehaviour()));

    EXPECT_EQ (linesOf (editor.topBar.soundSource.createPluginMenu()),
               Items ({ "10 Internal synth", "11 External plugin ticked", "---", "100 Strings", "101 Organ ticked", "---",
                        "2 Open plugin editor", "---", "3 Rescan plugins...", "4 Scan all plugins (thorough)..." }));
}

TEST (EditorSourceMenus, SoundSourceResultsChooseTheSourceAndLoadTheListedPlugIn)
{
    // The last step opens a real window, so a display has to be ready.
    testsupport::prepareDisplayForWindows();
    useNoLayouts();
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    auto& hosted = *harness.processor->soundSources.externalInstrument;
    const auto synth = hostingtest::describe (hostingtest::installFixture (FIXTURE_SYNTH_BUNDLE, "FixtureSynth"));
    hosted.knownPlugins.addType (synth);
    harness.processor->prepareToPlay (48000.0, 512);
    // The menu works from its own list, which takes in the newly known type only on this refresh.
    // With exactly one entry, 100 is the only plug-in id that may load.
    editor.topBar.soundSource.refreshPluginList();
    ASSERT_EQ (editor.topBar.soundSource.pluginList.size(), 1);
    const auto choose = editor.topBar.soundSource.pluginMenuCallback();

    // Cleared first, so that the flag found set below can only come from choosing a source.
    editor.layouts.setLayoutModified (false);
    choose (10);
    EXPECT_EQ (editor.topBar.getPluginMode(), 0);
    EXPECT_EQ (harness.processor->soundSources.soundSource.load(), SoundSources::internalInstrumentSource);
    EXPECT_TRUE (editor.layouts.isLayoutModified());
    choose (11);
    EXPECT_EQ (editor.topBar.getPluginMode(), 1);
    EXPECT_EQ (harness.processor->soundSources.soundSource.load(), SoundSources::hostedPluginSource);

    // The generation tells whether a load took place. 0 is what a dismissed menu returns, 1 is the
    // row that only informs, 101 is one past the single entry, and 10000 is a plug-in id of the
    // main menu.
    const auto generation = hosted.generation.load();
    for (const int nothing : { 0, 1, 12, 101, 10000 })
        choose (nothing);
    EXPECT_EQ (hosted.generation.load(), generation) << "nothing was loaded";

    // The plug-in is not there as soon as the choice returns, so the test waits until the hosted
    // name matches.
    choose (100);
    ASSERT_TRUE (hostingtest::runUntil ([&] { return hosted.getPluginName() == synth.name; }));
    EXPECT_EQ (linesOf (editor.topBar.soundSource.createPluginMenu())[3], "100 " + synth.name + " ticked");

    // Its editor opens in a window of its own.
    choose (2);
    EXPECT_NE (editor.topBar.soundSource.pluginWindow, nullptr);
}

//==============================================================================
TEST (EditorSourceMenus, TheMidiFileMenuWithAndWithoutAFile)
{
    useNoLayouts();
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    auto& player = harness.processor->filePlayback.midiFilePlayer;
    EXPECT_EQ (linesOf (editor.topBar.midiFile.createMidiPlayerMenu()), Items ({ "400 Import MIDI file..." }));

    // The notes go into the player without a file being read. The eject item takes its name from
    // the settings, so the path is set by hand and the test writes no such file.
    testsupport::loadNoteRun (player, 4, 2.0);
    harness.processor->settings.playerFile = juce::File ("~/Music/Night Song.mid").getFullPathName();
    player.muteChannel10 = false;
    EXPECT_EQ (linesOf (editor.topBar.midiFile.createMidiPlayerMenu()),
               Items ({ "400 Import MIDI file...", "---", "401 Play", "402 Stop", "403 Loop", "---", "404 Mute drums (channel 10)", "---",
                        "405 Reveal in Finder", "406 Eject Night Song.mid" }));

    // Playing changes the text of 401 from Play to Pause, while loop and mute keep their text and
    // gain a tick.
    player.playing = true;
    player.looping = true;
    player.muteChannel10 = true;
    EXPECT_EQ (linesOf (editor.topBar.midiFile.createMidiPlayerMenu()),
               Items ({ "400 Import MIDI file...", "---", "401 Pause", "402 Stop", "403 Loop ticked", "---",
                        "404 Mute drums (channel 10) ticked", "---", "405 Reveal in Finder", "406 Eject Night Song.mid" }));
}

TEST (EditorSourceMenus, MidiFileResultsDriveThePlayerAndRevealTheFile)
{
    useNoLayouts();
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    auto& processor = *harness.processor;
    auto& player = processor.filePlayback.midiFilePlayer;
    testsupport::loadNoteRun (player, 4, 2.0);
    processor.settings.playerFile = juce::File ("~/Music/Night Song.mid").getFullPathName();
    juce::Array<juce::File> revealed;
    // The recorder takes the place of the real action, so no file browser opens and the file
    // handed over can be checked.
    editor.topBar.midiFile.revealInFileBrowser = [&revealed] (const juce::File& file) { revealed.add (file); };
    const auto choose = editor.topBar.midiFile.midiPlayerMenuCallback();

    // A baseline, so that only the change made by the choice counts, whatever loading the notes
    // did before.
    const auto changes = player.transportChangeCount.load();
    choose (401);
    EXPECT_TRUE (player.playing.load());
    EXPECT_EQ (player.transportChangeCount.load(), changes + 1);
    choose (401);
    EXPECT_FALSE (player.playing.load());
    // The exchange also clears the flag; otherwise the last check could not tell a new request
    // from this one.
    EXPECT_TRUE (player.releaseNotesRequested.exchange (false)) << "a pause ends the held notes";

    choose (403);
    EXPECT_TRUE (player.looping.load());
    const auto mute = player.muteChannel10.load();
    choose (404);
    EXPECT_NE (player.muteChannel10.load(), mute);

    choose (405);
    ASSERT_EQ (revealed.size(), 1);
    EXPECT_EQ (revealed[0].getFileName(), "Night Song.mid");

    // 399 and 407 lie just outside the menu's 400 to 406. Afterwards everything must be as the
    // choices above left it: one file revealed, paused, no new request to release notes.
    for (const int nothing : { 0, 1, 399, 407 })
        choose (nothing);
    EXPECT_EQ (revealed.size(), 1);
    EXPECT_FALSE (player.playing.load());
    EXPECT_FALSE (player.releaseNotesRequested.load());
}
