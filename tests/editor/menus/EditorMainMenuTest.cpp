/*
 * Checks the main menu both ways: what it lists for a given width, tab and wrapper, and what its
 * ids do when passed to its callback. When the bar is too narrow for the current tab's controls,
 * the menu gains a section that stands in for them, so most tests collapse the bar first and
 * compare the whole menu as text. The sections share one callback and must keep their ids apart:
 * MIDI inputs run from 200 to 299, outputs from 300 to 399, the player's items start at 400 and
 * plug-ins at 10000. The last tests turn to the More button itself, its place, its visibility and
 * its drawing.
 */
#include "canvas/kit/look/Theme.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/SavePicture.h"
#include "tests/editor/EditorHarness.h"
#include "tests/editor/MenuText.h"
#include "tests/editor/WindowedEditor.h"
#include "tests/editor/WrapperDevices.h"
#include "tests/instruments/player/LoadedFiles.h"

#include <gtest/gtest.h>

// The main menu behind the More button, item by item in each deliverable and source tab, what
// its results do, and where the More button sits.

namespace
{
using testsupport::standalone;
using testsupport::plugin;
using Editor = AudioPluginAudioProcessorEditor;

using menutext::linesOf;
using Items = juce::StringArray;

// The items that head the menu of a standalone editor that is not full screen. Id 3 is absent
// because it belongs to the system default, which is listed with the outputs.
const Items standaloneStart { "1 Full screen", "2 Settings...", "4 Reset stuck notes" };

/** Too narrow for any tab's controls: the main menu offers them. */
void collapse (Editor& editor, int tab)
{
    // The size comes first, and the assertion then guards the callers: with the controls still in
    // the bar, the menu would have no section to compare.
    editor.setSize (300, 400);
    editor.topBar.setSourceMode (tab);
    ASSERT_TRUE (editor.topBar.areSourceControlsCollapsed());
}

// Takes the first list by value, so appending leaves a shared constant such as the standalone
// start untouched.
Items joined (Items first, const Items& second)
{
    first.addArray (second);
    return first;
}

// Puts notes straight into the player and sets the path separately. No file is read; the menu
// takes the name in its Eject item from the path.
void loadFile (AudioPluginAudioProcessor& processor, bool playing, bool looping)
{
    testsupport::loadNoteRun (processor.filePlayback.midiFilePlayer, 4, 2.0);
    processor.settings.playerFile = juce::File ("~/Music/Night Song.mid").getFullPathName();
    processor.filePlayback.midiFilePlayer.playing = playing;
    processor.filePlayback.midiFilePlayer.looping = looping;
}
} // namespace

TEST (EditorMainMenu, HoldsFullScreenOnlyInTheStandaloneProgramAndTheResetInBoth)
{
    useNoLayouts();
    {
        EditorHarness harness (standalone);
        EXPECT_FALSE (harness.editor->topBar.areSourceControlsCollapsed());
        EXPECT_EQ (linesOf (harness.editor->topBar.createMainMenu ({})), standaloneStart);
    }
    {
        EditorHarness harness (plugin);
        EXPECT_EQ (linesOf (harness.editor->topBar.createMainMenu ({})), Items ({ "2 Settings...", "4 Reset stuck notes" }));
    }

    // Full screen needs an editor in a real window, which the harness above does not give.
    WindowedEditor w;
    w.attachAndSettle();
    w.editor().window.toggleFullScreen();
    ASSERT_TRUE (w.editor().window.isFullScreen());
    EXPECT_EQ (linesOf (w.editor().topBar.createMainMenu ({})), Items ({ "1 Exit full screen", "2 Settings...", "4 Reset stuck notes" }));

    // The item leaves full screen.
    w.editor().topBar.mainMenuCallback ({}) (1);
    EXPECT_FALSE (w.editor().window.isFullScreen());
    EXPECT_EQ (linesOf (w.editor().topBar.createMainMenu ({})), standaloneStart);
}

// In the standalone program the enabled input is ticked; in the plug-in the same inputs are listed
// but disabled.
TEST (EditorMainMenu, OffersTheMidiInputsWhenTheirButtonDoesNotFit)
{
    WrapperDevices devices;
    devices.midi.addInput ("Keys A", "id-a");
    devices.midi.addInput ("Keys B", "id-b");
    devices.midi.addInput ("Pads", "id-c");
    devices.midi.managerEnabled["id-b"] = true;
    const auto inputs = devices.midi.inputs;
    {
        EditorHarness harness (standalone);
        collapse (*harness.editor, SourceTabs::midiTab);
        EXPECT_EQ (linesOf (harness.editor->topBar.createMainMenu (inputs)),
                   joined (standaloneStart, { "---", "200 Keys A", "201 Keys B ticked", "202 Pads" }));
        // With no inputs the section is empty; JUCE does not draw a separator that ends a menu.
        EXPECT_EQ (linesOf (harness.editor->topBar.createMainMenu ({})), joined (standaloneStart, { "---" }));

        // At most a hundred, so that the inputs never reach the outputs' ids.
        juce::Array<juce::MidiDeviceInfo> many;
        // 130 inputs are offered and 100 listed. The last is row 99, so its id is 200 + 99 = 299,
        // one below the first output's 300.
        for (int i = 0; i < 130; ++i)
            many.add ({ "Port " + juce::String (i), "port-" + juce::String (i) });
        const auto items = linesOf (harness.editor->topBar.createMainMenu (many));
        // Three items at the start, one separator and a hundred inputs make 104 lines.
        EXPECT_EQ (items.size(), standaloneStart.size() + 1 + 100);
        EXPECT_EQ (items[items.size() - 1], "299 Port 99");
    }

    // Leaves the plug-in's editor without a standalone device manager, as it would be in a host.
    standaloneDeviceManagerHook = nullptr;
    EditorHarness harness (plugin);
    collapse (*harness.editor, SourceTabs::midiTab);
    EXPECT_EQ (linesOf (harness.editor->topBar.createMainMenu (inputs)),
               Items ({ "2 Settings...", "4 Reset stuck notes", "---", "200 Keys A off", "201 Keys B off", "202 Pads off" }));
}

// The same choices as in the audio button's menu but under other ids: the default is 3 instead of
// 99, and outputs count from 300 instead of 100.
TEST (EditorMainMenu, OffersTheOutputsWhenTheAudioButtonDoesNotFit)
{
    struct Case { const char* name; int defaultOutput; const char* pin; Items section; };
    const Case cases[] = {
        { "following a named default", 1, "", { "3 System default (Headphones) ticked", "---", "300 Speakers", "301 Headphones" } },
        { "a default without a name", -1, "", { "3 System default ticked", "---", "300 Speakers", "301 Headphones" } },
        { "pinned", 0, "Headphones", { "3 System default (Speakers)", "---", "300 Speakers", "301 Headphones ticked" } },
    };
    for (const auto& c : cases)
    {
        WrapperDevices devices ({ "Speakers", "Headphones" });
        devices.type().defaultOutput = c.defaultOutput;
        EditorHarness harness (standalone);
        harness.processor->settings.audioOutputDevicePin = c.pin;
        collapse (*harness.editor, SourceTabs::audioTab);
        EXPECT_EQ (linesOf (harness.editor->topBar.createMainMenu ({})), joined (standaloneStart, joined ({ "---" }, c.section))) << c.name;
    }

    {
        juce::StringArray outputs;
        // With 120 outputs the list stops at row 99, id 300 + 99 = 399, which keeps it below the
        // player's 400.
        for (int i = 0; i < 120; ++i)
            outputs.add ("Out " + juce::String (i));
        WrapperDevices devices (outputs);
        EditorHarness harness (standalone);
        collapse (*harness.editor, SourceTabs::audioTab);
        const auto items = linesOf (harness.editor->topBar.createMainMenu ({}));
        EXPECT_EQ (items[items.size() - 1], "399 Out 99");
    }

    // The plug-in's host manages its devices.
    EditorHarness harness (plugin);
    // The section is empty but its separator is still added, so the expected list ends with one.
    collapse (*harness.editor, SourceTabs::audioTab);
    EXPECT_EQ (linesOf (harness.editor->topBar.createMainMenu ({})), Items ({ "2 Settings...", "4 Reset stuck notes", "---" }));
}

TEST (EditorMainMenu, OffersTheSoundSourceWhenItsControlsDoNotFit)
{
    useNoLayouts();
    EditorHarness harness (standalone);
    auto& editor = *harness.editor;
    collapse (editor, SourceTabs::pluginTab);

    // With the internal synth chosen, the section ends after the two sources. The plug-in list and
    // the scan items appear once the external plug-in is chosen.
    editor.topBar.setPluginMode (0);
    EXPECT_EQ (linesOf (editor.topBar.createMainMenu ({})), joined (standaloneStart, { "---", "20 Internal synth ticked", "21 External plugin" }));

    editor.topBar.setPluginMode (1);
    // More than the hundred that inputs and outputs are held to: plug-ins have the highest ids,
    // from 10000 to 10149 here, so their list needs no such limit.
    for (int i = 0; i < 150; ++i)
    {
        juce::PluginDescription description;
        description.name = "Synth " + juce::String (i);
        editor.topBar.soundSource.pluginList.add (description);
    }
    Items expected = joined (standaloneStart, { "---", "20 Internal synth", "21 External plugin ticked", "---" });
    for (int i = 0; i < 150; ++i)
        expected.add (juce::String (10000 + i) + " Synth " + juce::String (i));
    // No plug-in has been loaded, only listed, so the item that opens its editor is expected to be
    // disabled.
    expected.addArray (Items ({ "---", "30 Open plugin editor off", "---", "31 Rescan plugins...", "32 Scan all plugins (thorough)..." }));
    EXPECT_EQ (linesOf (editor.topBar.createMainMenu ({})), expected);
}

// Without a file there is nothing but the import item. A loaded file adds the transport items, and
// the first of them reads Pause or Play by whether the player is running.
TEST (EditorMainMenu, OffersThePlayerWhenTheFileButtonDoesNotFit)
{
    useNoLayouts();
    EditorHarness harness (standalone);
    collapse (*harness.editor, SourceTabs::fileTab);
    EXPECT_EQ (linesOf (harness.editor->topBar.createMainMenu ({})), joined (standaloneStart, { "---", "400 Import MIDI file..." }));

    loadFile (*harness.processor, true, true);
    EXPECT_EQ (linesOf (harness.editor->topBar.createMainMenu ({})),
               joined (standaloneStart, { "---", "400 Import MIDI file...", "---", "401 Pause", "402 Stop", "403 Loop ticked",
                                          "406 Eject Night Song.mid" }));

    // The menu is built anew at each call, so changing the player's flags is enough to change the
    // next one.
    harness.processor->filePlayback.midiFilePlayer.playing = false;
    harness.processor->filePlayback.midiFilePlayer.looping = false;
    EXPECT_EQ (linesOf (harness.editor->topBar.createMainMenu ({})),
               joined (standaloneStart, { "---", "400 Import MIDI file...", "---", "401 Play", "402 Stop", "403 Loop",
                                          "406 Eject Night Song.mid" }));
}

// One callback serves the whole test, so the steps build on each other: a second choice of an
// input undoes the first, and the default clears the pin that an output set.
TEST (EditorMainMenu, ResultsReachTheDevicesThePlayerAndTheSourceChoice)
{
    WrapperDevices devices ({ "Speakers", "Headphones" });
    devices.midi.addInput ("Keys A", "id-a");
    devices.midi.addInput ("Keys B", "id-b");
    devices.midi.addInput ("Pads", "id-c");
    EditorHarness harness (standalone);
    auto& editor = *harness.editor;
    auto& processor = *harness.processor;
    auto& player = processor.filePlayback.midiFilePlayer;
    const auto choose = editor.topBar.mainMenuCallback (devices.midi.inputs);
    int reveals = 0;
    // Stands in for the system's file browser, so that an id wrongly taken for a reveal is counted
    // and opens nothing.
    editor.topBar.midiFile.revealInFileBrowser = [&reveals] (const juce::File&) { ++reveals; };

    loadFile (processor, false, false);
    // Turned on beforehand so that an id wrongly taken for drum muting would show as a change.
    player.muteChannel10 = true;
    // Ids that match nothing here: 203 is past the three inputs, 404 and 405 are not among this
    // menu's player items, and 10000 is the first plug-in of an empty list.
    for (const int nothing : { 0, -1, 203, 404, 405, 120, 10000 })
        choose (nothing);
    EXPECT_TRUE (devices.midi.managerEnabled.empty());
    EXPECT_EQ (reveals, 0);
    EXPECT_TRUE (player.muteChannel10.load()) << "drum muting is the MIDI file menu's";
    EXPECT_EQ (processor.settings.audioOutputDevicePin, "");
    EXPECT_FALSE (processor.noteTracker.panicRequested.load());

    // 202 is row 2 of the inputs, Pads. It is the one input enabled, so the button shows its name.
    choose (202);
    EXPECT_TRUE (devices.midiEnabled ("id-c"));
    EXPECT_EQ (editor.topBar.sources.midiInButton.getButtonText(), "Pads");
    choose (202);
    EXPECT_FALSE (devices.midiEnabled ("id-c"));

    choose (301);
    EXPECT_EQ (processor.settings.audioOutputDevicePin, "Headphones");
    // Row 2 of two outputs: the choice is ignored and does not clear the pin.
    choose (302);   // no third output
    EXPECT_EQ (processor.settings.audioOutputDevicePin, "Headphones");
    choose (3);
    EXPECT_EQ (processor.settings.audioOutputDevicePin, "");

    // The choice raises a request flag on the note tracker, which is what the test reads. It was
    // checked to be down before, so this item alone raised it.
    choose (4);
    EXPECT_TRUE (processor.noteTracker.panicRequested.load());

    // Cleared first, so that the mark seen below comes from choosing the source: the sound source
    // counts as a change to the layout.
    editor.layouts.setLayoutModified (false);
    choose (20);
    EXPECT_EQ (editor.topBar.getPluginMode(), 0);
    EXPECT_EQ (processor.soundSources.soundSource.load(), SoundSources::internalInstrumentSource);
    EXPECT_TRUE (editor.layouts.isLayoutModified());
    choose (21);
    EXPECT_EQ (editor.topBar.getPluginMode(), 1);

    // Play must come before Stop, or the player would be found stopped whether or not Stop worked.
    choose (401);
    EXPECT_TRUE (player.playing.load());
    choose (403);
    EXPECT_TRUE (player.looping.load());
    choose (402);
    EXPECT_FALSE (player.playing.load());
    // Starts at a value no seek to the beginning gives, so the 0.0 below must have been written by
    // the request that Stop left.
    double target = -1.0;
    EXPECT_TRUE (player.takeSeekRequest (target));
    EXPECT_EQ (target, 0.0);
}

TEST (EditorMainMenu, ThePlugInsMenuTouchesNoDevice)
{
    FakeMidiDevices midi;
    midi.install();
    midi.addInput ("Keys A", "id-a");
    EditorHarness harness (plugin);
    const auto choose = harness.editor->topBar.mainMenuCallback (midi.inputs);
    // 200 would enable Keys A and 300 would pin the first output in the standalone program; in the
    // plug-in both must be ignored, even though an input was handed to the callback.
    choose (200);
    choose (300);
    EXPECT_TRUE (midi.managerEnabled.empty());
    EXPECT_EQ (harness.processor->settings.audioOutputDevicePin, "");
}

TEST (EditorMainMenu, ACallbackThatOutlivesTheEditorDoesNothing)
{
    WrapperDevices devices;
    devices.midi.addInput ("Keys A", "id-a");
    EditorHarness harness (standalone);
    auto& processor = *harness.processor;
    // Gives the player something to play, so that its staying still below is due to the missing
    // editor and not to a missing file.
    loadFile (processor, false, false);
    const auto main = harness.editor->topBar.mainMenuCallback (devices.midi.inputs);
    const auto source = harness.editor->topBar.soundSource.pluginMenuCallback();
    const auto player = harness.editor->topBar.midiFile.midiPlayerMenuCallback();
    // Remembered instead of assumed, since the source in use at the start is not what this test is
    // about.
    const auto sourceBefore = processor.soundSources.soundSource.load();

    // The processor lives on without its editor, as it does when a host closes the window, so its
    // state can still be read after the callbacks run.
    harness.editor.reset();
    main (4);
    main (200);
    main (401);
    source (10);
    player (401);
    player (403);
    EXPECT_FALSE (processor.noteTracker.panicRequested.load());
    EXPECT_TRUE (devices.midi.managerEnabled.empty());
    EXPECT_EQ (processor.soundSources.soundSource.load(), sourceBefore);
    EXPECT_FALSE (processor.filePlayback.midiFilePlayer.playing.load());
    EXPECT_FALSE (processor.filePlayback.midiFilePlayer.looping.load());
}

//==============================================================================
TEST (EditorMainMenu, TheMoreButtonStandsInForTheWindowButtonsBelow620)
{
    // Both wrappers are tried at 619 and 620, the two sides of the limit, then at 460 to see that
    // the button comes back after having been hidden.
    useNoLayouts();
    for (const auto wrapper : { standalone, plugin })
    {
        EditorHarness harness (wrapper);
        auto& editor = *harness.editor;
        EXPECT_EQ (editor.topBar.windowButtons.moreButton.getTooltip(), "More");
        ASSERT_TRUE (editor.topBar.windowButtons.moreButton.onClick != nullptr);

        editor.setSize (619, 500);
        EXPECT_TRUE (editor.topBar.windowButtons.moreButton.isVisible());
        // The right edge is at 579 + 28 = 607, which leaves a margin of 12 at a width of 619.
        EXPECT_EQ (editor.topBar.windowButtons.moreButton.getBounds(), juce::Rectangle<int> (579, 9, 28, 28));
        EXPECT_FALSE (editor.topBar.windowButtons.fullScreenButton.isVisible());
        // 46 is the margin of 12, the button's 28 and a gap of 6.
        EXPECT_LE (editor.topBar.windowButtons.focusButton.getRight(), 619 - 46) << "the window buttons keep left of it";

        editor.setSize (620, 500);
        EXPECT_FALSE (editor.topBar.windowButtons.moreButton.isVisible());
        // From the margin of 12 inwards, the standalone program keeps 68 pixels to the right of
        // the focus button and the plug-in 34, half as much, since it has no full-screen button.
        EXPECT_EQ (editor.topBar.windowButtons.focusButton.getRight(), wrapper == standalone ? 620 - 12 - 68 : 620 - 12 - 34);

        editor.setSize (460, 500);
        EXPECT_TRUE (editor.topBar.windowButtons.moreButton.isVisible());
    }

    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    editor.setSize (460, 500);
    // Done at 460, where the button would otherwise show, so that its going is due to focus mode
    // and not to the width.
    editor.window.setFocusMode (true);
    EXPECT_FALSE (editor.topBar.windowButtons.moreButton.isVisible()) << "focus mode leaves only the canvas";
    editor.window.setFocusMode (false);
    EXPECT_TRUE (editor.topBar.windowButtons.moreButton.isVisible());
}

TEST (EditorMainMenu, DrawsTheMoreButtonAt619)
{
    for (const int mode : { 0, 1 })
    {
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        // The widest editor that still has the More button.
        editor.setSize (619, 500);
        const auto image = canvastest::paintComponent (editor);

        // Its three dots, nearer the icon colour than the button's fill, across the middle.
        const auto bounds = editor.topBar.windowButtons.moreButton.getBounds();
        // Sampled 5 pixels in from the left edge at mid-height, where the button's plain fill is
        // expected, clear of the dots.
        const auto fill = image.getPixelAt (bounds.getX() + 5, bounds.getCentreY());
        const auto distance = [] (juce::Colour a, juce::Colour b)
        {
            // The sum of the differences in red, green and blue. It serves to tell which of two
            // colours a pixel is nearer to, so softened edges of a dot can count too.
            return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
        };
        // Holds each x once, in rising order because the outer loop goes from left to right; the
        // last less the first is therefore the width the dots span.
        juce::Array<int> columns;
        // Keeps 4 pixels clear of the button's sides and looks at 7 rows about its middle, so the
        // button's edge is not taken for a dot.
        for (int x = bounds.getX() + 4; x < bounds.getRight() - 4; ++x)
            for (int y = bounds.getCentreY() - 3; y <= bounds.getCentreY() + 3; ++y)
                if (const auto pixel = image.getPixelAt (x, y); distance (pixel, theme().iconColour) < distance (pixel, fill))
                    columns.addIfNotAlreadyThere (x);
        // Stops here when no dot is found, before the first and last columns are read from an
        // empty list.
        ASSERT_FALSE (columns.isEmpty()) << themeName (mode);
        EXPECT_GE (columns.size(), 4) << themeName (mode);
        EXPECT_GE (columns.getLast() - columns.getFirst(), 6) << themeName (mode) << ": dots side by side";
        // At x = 614, to the right of the button's edge at 607, the bar must show its own colour.
        EXPECT_EQ (image.getPixelAt (619 - 5, 10), theme().barBackground) << themeName (mode);

        testsupport::savePicture (image.getClippedImage ({ 0, 0, 619, 60 }), "editor-more-button-619-" + themeName (mode) + ".png");
    }
}
