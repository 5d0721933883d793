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
constexpr auto standalone = juce::AudioProcessor::wrapperType_Standalone;
constexpr auto plugin = juce::AudioProcessor::wrapperType_VST3;
using Editor = AudioPluginAudioProcessorEditor;

using menutext::describe;
using Items = juce::StringArray;

const Items standaloneStart { "1 Full screen", "4 Reset stuck notes" };

/** Too narrow for any tab's controls: the main menu offers them. */
void collapse (Editor& editor, int tab)
{
    editor.setSize (300, 400);
    editor.setSourceMode (tab);
    ASSERT_TRUE (editor.areSourceControlsCollapsed());
}

Items joined (Items first, const Items& second)
{
    first.addArray (second);
    return first;
}

void loadFile (AudioPluginAudioProcessor& processor, bool playing, bool looping)
{
    testsupport::loadNoteRun (processor.midiFilePlayer, 4, 2.0);
    processor.playerFile = juce::File ("~/Music/Night Song.mid").getFullPathName();
    processor.midiFilePlayer.playing = playing;
    processor.midiFilePlayer.looping = looping;
}
} // namespace

TEST (EditorMainMenu, HoldsFullScreenOnlyInTheStandaloneProgramAndTheResetInBoth)
{
    useNoLayouts();
    {
        EditorHarness harness (standalone);
        EXPECT_FALSE (harness.editor->areSourceControlsCollapsed());
        EXPECT_EQ (describe (harness.editor->createMainMenu ({})), standaloneStart);
    }
    {
        EditorHarness harness (plugin);
        EXPECT_EQ (describe (harness.editor->createMainMenu ({})), Items ({ "4 Reset stuck notes" }));
    }

    WindowedEditor w;
    w.attachAndSettle();
    w.editor().toggleFullScreen();
    ASSERT_TRUE (w.editor().isFullScreen());
    EXPECT_EQ (describe (w.editor().createMainMenu ({})), Items ({ "1 Exit full screen", "4 Reset stuck notes" }));

    // The item leaves full screen.
    w.editor().mainMenuCallback ({}) (1);
    EXPECT_FALSE (w.editor().isFullScreen());
    EXPECT_EQ (describe (w.editor().createMainMenu ({})), standaloneStart);
}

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
        collapse (*harness.editor, Editor::midiTab);
        EXPECT_EQ (describe (harness.editor->createMainMenu (inputs)),
                   joined (standaloneStart, { "---", "200 Keys A", "201 Keys B ticked", "202 Pads" }));
        // With no inputs the section is empty; JUCE does not draw a separator that ends a menu.
        EXPECT_EQ (describe (harness.editor->createMainMenu ({})), joined (standaloneStart, { "---" }));

        // At most a hundred, so that the inputs never reach the outputs' ids.
        juce::Array<juce::MidiDeviceInfo> many;
        for (int i = 0; i < 130; ++i)
            many.add ({ "Port " + juce::String (i), "port-" + juce::String (i) });
        const auto items = describe (harness.editor->createMainMenu (many));
        EXPECT_EQ (items.size(), standaloneStart.size() + 1 + 100);
        EXPECT_EQ (items[items.size() - 1], "299 Port 99");
    }

    standaloneDeviceManagerHook = nullptr;
    EditorHarness harness (plugin);
    collapse (*harness.editor, Editor::midiTab);
    EXPECT_EQ (describe (harness.editor->createMainMenu (inputs)),
               Items ({ "4 Reset stuck notes", "---", "200 Keys A off", "201 Keys B off", "202 Pads off" }));
}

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
        harness.processor->audioOutputDevicePin = c.pin;
        collapse (*harness.editor, Editor::audioTab);
        EXPECT_EQ (describe (harness.editor->createMainMenu ({})), joined (standaloneStart, joined ({ "---" }, c.section))) << c.name;
    }

    {
        juce::StringArray outputs;
        for (int i = 0; i < 120; ++i)
            outputs.add ("Out " + juce::String (i));
        WrapperDevices devices (outputs);
        EditorHarness harness (standalone);
        collapse (*harness.editor, Editor::audioTab);
        const auto items = describe (harness.editor->createMainMenu ({}));
        EXPECT_EQ (items[items.size() - 1], "399 Out 99");
    }

    // The plug-in's host manages its devices.
    EditorHarness harness (plugin);
    collapse (*harness.editor, Editor::audioTab);
    EXPECT_EQ (describe (harness.editor->createMainMenu ({})), Items ({ "4 Reset stuck notes", "---" }));
}

TEST (EditorMainMenu, OffersTheSoundSourceWhenItsControlsDoNotFit)
{
    useNoLayouts();
    EditorHarness harness (standalone);
    auto& editor = *harness.editor;
    collapse (editor, Editor::pluginTab);

    editor.setPluginMode (0);
    EXPECT_EQ (describe (editor.createMainMenu ({})), joined (standaloneStart, { "---", "20 Internal synth ticked", "21 External plugin" }));

    editor.setPluginMode (1);
    for (int i = 0; i < 150; ++i)
    {
        juce::PluginDescription description;
        description.name = "Synth " + juce::String (i);
        editor.pluginList.add (description);
    }
    Items expected = joined (standaloneStart, { "---", "20 Internal synth", "21 External plugin ticked", "---" });
    for (int i = 0; i < 150; ++i)
        expected.add (juce::String (10000 + i) + " Synth " + juce::String (i));
    expected.addArray (Items ({ "---", "30 Open plugin editor off", "---", "31 Rescan plugins...", "32 Scan all plugins (thorough)..." }));
    EXPECT_EQ (describe (editor.createMainMenu ({})), expected);
}

TEST (EditorMainMenu, OffersThePlayerWhenTheFileButtonDoesNotFit)
{
    useNoLayouts();
    EditorHarness harness (standalone);
    collapse (*harness.editor, Editor::fileTab);
    EXPECT_EQ (describe (harness.editor->createMainMenu ({})), joined (standaloneStart, { "---", "400 Import MIDI file..." }));

    loadFile (*harness.processor, true, true);
    EXPECT_EQ (describe (harness.editor->createMainMenu ({})),
               joined (standaloneStart, { "---", "400 Import MIDI file...", "---", "401 Pause", "402 Stop", "403 Loop ticked",
                                          "406 Eject Night Song.mid" }));

    harness.processor->midiFilePlayer.playing = false;
    harness.processor->midiFilePlayer.looping = false;
    EXPECT_EQ (describe (harness.editor->createMainMenu ({})),
               joined (standaloneStart, { "---", "400 Import MIDI file...", "---", "401 Play", "402 Stop", "403 Loop",
                                          "406 Eject Night Song.mid" }));
}

TEST (EditorMainMenu, ResultsReachTheDevicesThePlayerAndTheSourceChoice)
{
    WrapperDevices devices ({ "Speakers", "Headphones" });
    devices.midi.addInput ("Keys A", "id-a");
    devices.midi.addInput ("Keys B", "id-b");
    devices.midi.addInput ("Pads", "id-c");
    EditorHarness harness (standalone);
    auto& editor = *harness.editor;
    auto& processor = *harness.processor;
    auto& player = processor.midiFilePlayer;
    const auto choose = editor.mainMenuCallback (devices.midi.inputs);
    int reveals = 0;
    editor.revealInFileBrowser = [&reveals] (const juce::File&) { ++reveals; };

    loadFile (processor, false, false);
    player.muteChannel10 = true;
    for (const int nothing : { 0, -1, 203, 404, 405, 120, 10000 })
        choose (nothing);
    EXPECT_TRUE (devices.midi.managerEnabled.empty());
    EXPECT_EQ (reveals, 0);
    EXPECT_TRUE (player.muteChannel10.load()) << "drum muting is the MIDI file menu's";
    EXPECT_EQ (processor.audioOutputDevicePin, "");
    EXPECT_FALSE (processor.panicRequested.load());

    choose (202);
    EXPECT_TRUE (devices.midiEnabled ("id-c"));
    EXPECT_EQ (editor.midiInButton.getButtonText(), "Pads");
    choose (202);
    EXPECT_FALSE (devices.midiEnabled ("id-c"));

    choose (301);
    EXPECT_EQ (processor.audioOutputDevicePin, "Headphones");
    choose (302);   // no third output
    EXPECT_EQ (processor.audioOutputDevicePin, "Headphones");
    choose (3);
    EXPECT_EQ (processor.audioOutputDevicePin, "");

    choose (4);
    EXPECT_TRUE (processor.panicRequested.load());

    editor.setLayoutModified (false);
    choose (20);
    EXPECT_EQ (editor.getPluginMode(), 0);
    EXPECT_EQ (processor.soundSource.load(), AudioPluginAudioProcessor::internalInstrumentSource);
    EXPECT_TRUE (editor.isLayoutModified());
    choose (21);
    EXPECT_EQ (editor.getPluginMode(), 1);

    choose (401);
    EXPECT_TRUE (player.playing.load());
    choose (403);
    EXPECT_TRUE (player.looping.load());
    choose (402);
    EXPECT_FALSE (player.playing.load());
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
    const auto choose = harness.editor->mainMenuCallback (midi.inputs);
    choose (200);
    choose (300);
    EXPECT_TRUE (midi.managerEnabled.empty());
    EXPECT_EQ (harness.processor->audioOutputDevicePin, "");
}

TEST (EditorMainMenu, ACallbackThatOutlivesTheEditorDoesNothing)
{
    WrapperDevices devices;
    devices.midi.addInput ("Keys A", "id-a");
    EditorHarness harness (standalone);
    auto& processor = *harness.processor;
    loadFile (processor, false, false);
    const auto main = harness.editor->mainMenuCallback (devices.midi.inputs);
    const auto source = harness.editor->pluginMenuCallback();
    const auto player = harness.editor->midiPlayerMenuCallback();
    const auto sourceBefore = processor.soundSource.load();

    harness.editor.reset();
    main (4);
    main (200);
    main (401);
    source (10);
    player (401);
    player (403);
    EXPECT_FALSE (processor.panicRequested.load());
    EXPECT_TRUE (devices.midi.managerEnabled.empty());
    EXPECT_EQ (processor.soundSource.load(), sourceBefore);
    EXPECT_FALSE (processor.midiFilePlayer.playing.load());
    EXPECT_FALSE (processor.midiFilePlayer.looping.load());
}

//==============================================================================
TEST (EditorMainMenu, TheMoreButtonStandsInForTheWindowButtonsBelow620)
{
    useNoLayouts();
    for (const auto wrapper : { standalone, plugin })
    {
        EditorHarness harness (wrapper);
        auto& editor = *harness.editor;
        EXPECT_EQ (editor.moreButton.getTooltip(), "More");
        ASSERT_TRUE (editor.moreButton.onClick != nullptr);

        editor.setSize (619, 500);
        EXPECT_TRUE (editor.moreButton.isVisible());
        EXPECT_EQ (editor.moreButton.getBounds(), juce::Rectangle<int> (579, 9, 28, 28));
        EXPECT_FALSE (editor.fullScreenButton.isVisible());
        EXPECT_LE (editor.focusButton.getRight(), 619 - 46) << "the window buttons keep left of it";

        editor.setSize (620, 500);
        EXPECT_FALSE (editor.moreButton.isVisible());
        EXPECT_EQ (editor.focusButton.getRight(), wrapper == standalone ? 620 - 12 - 34 : 620 - 12);

        editor.setSize (460, 500);
        EXPECT_TRUE (editor.moreButton.isVisible());
    }

    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    editor.setSize (460, 500);
    editor.setFocusMode (true);
    EXPECT_FALSE (editor.moreButton.isVisible()) << "focus mode leaves only the canvas";
    editor.setFocusMode (false);
    EXPECT_TRUE (editor.moreButton.isVisible());
}

TEST (EditorMainMenu, DrawsTheMoreButtonAt619)
{
    for (const int mode : { 0, 1 })
    {
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        editor.setSize (619, 500);
        const auto image = canvastest::paintComponent (editor);

        // Its three dots, nearer the icon colour than the button's fill, across the middle.
        const auto bounds = editor.moreButton.getBounds();
        const auto fill = image.getPixelAt (bounds.getX() + 5, bounds.getCentreY());
        const auto distance = [] (juce::Colour a, juce::Colour b)
        {
            return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
        };
        juce::Array<int> columns;
        for (int x = bounds.getX() + 4; x < bounds.getRight() - 4; ++x)
            for (int y = bounds.getCentreY() - 3; y <= bounds.getCentreY() + 3; ++y)
                if (const auto pixel = image.getPixelAt (x, y); distance (pixel, theme().iconColour) < distance (pixel, fill))
                    columns.addIfNotAlreadyThere (x);
        ASSERT_FALSE (columns.isEmpty()) << themeName (mode);
        EXPECT_GE (columns.size(), 4) << themeName (mode);
        EXPECT_GE (columns.getLast() - columns.getFirst(), 6) << themeName (mode) << ": dots side by side";
        EXPECT_EQ (image.getPixelAt (619 - 5, 10), theme().barBackground) << themeName (mode);

        testsupport::savePicture (image.getClippedImage ({ 0, 0, 619, 60 }), "editor-more-button-619-" + themeName (mode) + ".png");
    }
}
