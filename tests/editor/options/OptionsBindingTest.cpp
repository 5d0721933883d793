/*
 * Drives the options panel's callbacks in an editor without a standalone window and checks where
 * each value ends up: the processor's settings, the canvas, the saved prefs, the saved layout or
 * the panel's mirrors. A callback changes the processor or editor first, and the mirrors then show
 * what was accepted, which can differ from what was asked. Opening the window copies the current
 * state into the panel, while a harness tick brings in what changed during a take. Tests that
 * record call prepareToPlay before the take and releaseResources after it.
 */
#include "canvas/WidgetCanvas.h"
#include "canvas/kit/look/Theme.h"
#include "engine/theory/NoteNaming.h"
#include "tests/AwaitMessages.h"
#include "tests/SavePicture.h"
#include "tests/Xmllint.h"
#include "tests/editor/EditorHarness.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"
#include "tests/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

// The editor's side of the options panel: the handlers its callbacks reach, the state copied in
// when the window opens, and the window itself.

namespace
{
using testsupport::standalone;

class OptionsBindingTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        startFromScratch();
        midi.install();
        harness = std::make_unique<EditorHarness> (standalone);
        // Replaces the step that would open the system's file browser, so a test can read which
        // paths were to be shown, and in what order.
        editor().options.revealInFileBrowser = [this] (const juce::File& file) { revealed.add (file); };
    }

    void TearDown() override
    {
        // The editor goes first; the message loop then runs briefly, so that messages still queued
        // are handled while the fixture's other members exist.
        harness.reset();
        testsupport::runMessageLoop (20);
    }

    AudioPluginAudioProcessorEditor& editor() { return *harness->editor; }
    AudioPluginAudioProcessor& processor() { return *harness->processor; }
    OptionsPanel& panel() { return editor().options.panel; }
    const OptionsMirrors& mirrors() { return panel().getMirrors(); }
    OptionsWindow* findOptionsWindow()
    {
        // Counts down from the number of desktop components: with three it looks at 2, 1 and 0,
        // and with none the loop body never runs.
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* window = dynamic_cast<OptionsWindow*> (juce::Desktop::getInstance().getComponent (i)))
                return window;
        // Null means that no options window is on the desktop, and the tests use it as their sign
        // for closed. The search doesn't touch the editor, so it also works after the editor is
        // deleted.
        return nullptr;
    }

    FakeMidiDevices midi;     // before the editor, which opens its devices
    std::unique_ptr<EditorHarness> harness;
    juce::Array<juce::File> revealed;
};
} // namespace

//==============================================================================
TEST_F (OptionsBindingTest, LookHandlersLimitWhatTheyStore)
{
    // The reader gets the fixture as an argument, so the rows need no captures and each read looks
    // at the state as it is after the change.
    struct Row { const char* callback; int value; std::function<int (OptionsBindingTest&)> read; int expected; };
    // Values past an end land on that end: ui size 7 becomes 2 and -1 becomes 0, gutter 30 becomes
    // 24, alpha mode 5 becomes 2. Colour map -1 is the exception and passes unchanged, because it
    // stands for each widget's own map. It follows map 3, so storing it is a real change.
    const Row rows[] = {
        { "ui size 2 (L)", 2, [] (auto& t) { return t.editor().layoutSettings.getUiSize(); }, 2 },
        { "ui size 7", 7, [] (auto& t) { return t.editor().layoutSettings.getUiSize(); }, 2 },
        { "ui size -1", -1, [] (auto& t) { return t.editor().layoutSettings.getUiSize(); }, 0 },
        { "gutter 30", 30, [] (auto& t) { return t.editor().getCanvas()->getGutter(); }, 24 },
        { "gutter 10", 10, [] (auto& t) { return t.editor().getCanvas()->getGutter(); }, 10 },
        { "alpha mode 5", 5, [] (auto& t) { return t.processor().settings.syphonAlphaMode; }, 2 },
        { "alpha mode -3", -3, [] (auto& t) { return t.processor().settings.syphonAlphaMode; }, 0 },
        { "naming 2", 2, [] (auto& t) { return t.processor().settings.noteNames; }, 2 },
        { "colour map 3", 3, [] (auto& t) { return t.editor().getCanvas()->appColourMap; }, 3 },
        { "colour map -1", -1, [] (auto& t) { return t.editor().getCanvas()->appColourMap; }, -1 },
    };
    for (const auto& row : rows)
    {
        const juce::String name (row.callback);
        auto& p = panel();
        // The start of the row's label picks the callback. A new row needs a label with one of
        // these beginnings, or nothing is called and the row just reads the old state.
        if (name.startsWith ("ui size"))      p.onUiSizeChange (row.value);
        else if (name.startsWith ("gutter"))  p.onGutterChange (row.value);
        else if (name.startsWith ("alpha"))   p.onLiveOutputAlphaModeChange (row.value);
        else if (name.startsWith ("naming"))  p.onNoteNamesChange (row.value);
        else if (name.startsWith ("colour"))  p.onColourMapChange (row.value);
        EXPECT_EQ (row.read (*this), row.expected) << row.callback;
    }
}

TEST_F (OptionsBindingTest, AColourMapReachesEveryWidgetAndMinusOneLeavesTheirOwn)
{
    auto& canvas = *editor().getCanvas();
    juce::XmlElement own ("widget");
    // The widgets' own map is 1, which differs from both values chosen below, so a saved map shows
    // where it came from.
    own.setAttribute ("colorMap", 1);
    std::vector<VizWidget*> widgets;
    for (int i = 0; i < 2; ++i)
    {
        auto* widget = canvas.addWidget ("spectrogram", 4.0f * (float) i, 0.0f, 4.0f, 3.0f, {});
        ASSERT_NE (widget, nullptr);
        widget->loadAttributes (own);
        widgets.push_back (widget);
    }
    // Reads the map through the widget's saved attributes. The fallback -99 equals no expected
    // map, so a missing attribute fails the comparison instead of passing for a real value.
    const auto mapOf = [] (VizWidget* widget)
    {
        juce::XmlElement saved ("widget");
        widget->saveAttributes (saved);
        return saved.getIntAttribute ("colorMap", -99);
    };

    struct Row { int chosen, widgetMap; };
    // The -1 row comes first, while the widgets still hold their own map 1. With 3 chosen, the
    // widgets themselves save 3.
    for (const auto& row : { Row { -1, 1 }, Row { 3, 3 } })
    {
        panel().onColourMapChange (row.chosen);
        EXPECT_EQ (processor().settings.vizColorMap, row.chosen);
        EXPECT_EQ (canvas.appColourMap, row.chosen);
        for (auto* widget : widgets)
            EXPECT_EQ (mapOf (widget), row.widgetMap) << "map " << row.chosen;
    }
}

TEST_F (OptionsBindingTest, UiSizeSetsTheChromeScale)
{
    // Size 1 comes last, so uiScale, which is no part of the fixture, stands at 1.0 when the test
    // ends.
    const std::pair<int, float> rows[] = { { 2, 1.1f }, { 0, 0.9f }, { 1, 1.0f } };
    for (const auto& [size, scale] : rows)
    {
        panel().onUiSizeChange (size);
        EXPECT_FLOAT_EQ (uiScale, scale) << "size " << size;
    }
}

TEST_F (OptionsBindingTest, GutterMarksTheLayoutModifiedWithoutAnAutosaveDeadline)
{
    // The flag has to be clear at the start, or finding it set after the gutter change would prove
    // nothing.
    ASSERT_FALSE (editor().layouts.isLayoutModified());
    panel().onGutterChange (30);
    EXPECT_EQ (editor().getCanvas()->getGutter(), 24);
    EXPECT_TRUE (editor().layouts.isLayoutModified());
    // Modified and save pending are two separate states: the gutter sets the first and leaves the
    // second alone, unlike the source changes tested further down.
    EXPECT_FALSE (editor().layouts.isLayoutSavePending());
}

// Every kind that names notes, on the canvas with a C major chord sounding, and the status bar's
// key readout: each paints its names again in the new scheme.
TEST_F (OptionsBindingTest, NamingTwoReachesEveryWidgetThatNamesNotesTheStatusBarAndPrefs)
{
    auto& canvas = *editor().getCanvas();
    canvas.clear();
    const char* kinds[] = { "keyboard", "chordName", "circleOfFifths", "notePills",
                            "chromaticStrip", "keyBadge", "padGrid", "musicStaff" };
    // Four columns and two rows hold the eight widgets. Widget 5, for example, goes to column 5 %
    // 4 = 1 and row 5 / 4 = 1.
    const auto cellWidth = (float) canvas.getCols() / 4.0f, cellHeight = (float) canvas.getRows() / 2.0f;
    std::vector<VizWidget*> widgets;
    for (int i = 0; i < 8; ++i)
    {
        widgets.push_back (canvas.addWidget (kinds[i], cellWidth * (float) (i % 4), cellHeight * (float) (i / 4), cellWidth, cellHeight, {}));
        ASSERT_NE (widgets.back(), nullptr) << kinds[i];
    }
    // the pads name their notes only when asked to
    juce::XmlElement padLabels ("Widget");
    padLabels.setAttribute ("padLabels", 2);
    // Index 6 is padGrid in the list of kinds, so a change to the order of that list must change
    // this index too.
    widgets[6]->loadAttributes (padLabels);
    canvas.layoutFrames();
    canvas.pushNotes (NoteSnapshot::fromNotes ({ 60, 64, 67 }, {}));
    auto& statusBar = editor().getStatusBar();
    const auto paintKeyReadout = [&] { return statusBar.createComponentSnapshot (statusBar.getKeyArea(), false, 1.0f); };

    // The pictures are taken with the chord already pushed and before the scheme changes, so that
    // the names are the intended difference between the two sets.
    std::vector<juce::Image> before;
    for (auto* widget : widgets)
        before.push_back (canvastest::paintComponent (*widget, theme().canvasBackground));
    const auto keyBefore = paintKeyReadout();
    // Pins the starting scheme at 0. Had scheme 2 been in force already, the pictures before and
    // after could not differ.
    ASSERT_EQ (statusBar.getKeyName(), keyDisplayName (0, 0));

    panel().onNoteNamesChange (2);

    for (size_t i = 0; i < widgets.size(); ++i)
    {
        EXPECT_TRUE (widgets[i]->hasNoteNameOption()) << kinds[i];
        EXPECT_EQ (widgets[i]->getEffectiveNoteNames(), 2) << kinds[i];
        const auto after = canvastest::paintComponent (*widgets[i], theme().canvasBackground);
        // One differing pixel anywhere in the widget is enough. This catches a widget that reports
        // the new scheme but still paints the old names.
        EXPECT_GT (widgettest::differingPixels (before[i], after, after.getBounds()), 0) << kinds[i] << " paints the same names";
    }
    // The key is still 0; only the scheme argument went from 0 to 2, so the text changes without a
    // change of key.
    EXPECT_EQ (statusBar.getKeyName(), keyDisplayName (0, 2));
    EXPECT_GT (widgettest::differingPixels (keyBefore, paintKeyReadout(), keyBefore.getBounds()), 0) << "the key readout paints the same name";
    EXPECT_EQ (processor().settings.noteNames, 2);
    EXPECT_EQ (savedPrefsAttribute ("noteNames"), "2");
}

TEST_F (OptionsBindingTest, NamingIsStoredAsReceivedAndWhatIsInForceIsLimited)
{
    panel().onNoteNamesChange (5);
    // The raw 5 is kept in the setting and in the prefs, and the limit applies only when the
    // scheme in force is asked for. Code that reads settings.noteNames directly must therefore
    // expect values above 2.
    EXPECT_EQ (processor().settings.noteNames, 5);
    EXPECT_EQ (savedPrefsAttribute ("noteNames"), "5");
    EXPECT_EQ (getNoteNamingScheme(), 2);
}

TEST_F (OptionsBindingTest, StatusBarItemOutsideTheSevenIsIgnored)
{
    // A copy of the whole set, so a bad index that switched some other item would show up too.
    const auto before = processor().settings.statusBarItems;
    // The items are numbered 0 to 6, so 7 is the first number past the end and -1 the one just
    // before the start.
    panel().onStatusBarItemToggle (7, false);
    panel().onStatusBarItemToggle (-1, false);
    EXPECT_EQ (processor().settings.statusBarItems, before);
    // An index inside the range does switch its item, which shows that the two calls above were
    // ignored because of their index.
    panel().onStatusBarItemToggle (3, false);
    EXPECT_FALSE (processor().settings.statusBarItems[3]);
}

TEST_F (OptionsBindingTest, RefusedTransparencyLeavesSettingAndPanelOff)
{
    // The harness's editor has no standalone window: the switch is refused, as during a video take.
    panel().onTransparentBackgroundChange (true);
    EXPECT_FALSE (processor().settings.canvasTransparent);
    EXPECT_FALSE (mirrors().transparentBackground);
}

TEST_F (OptionsBindingTest, MidiOutputStaysChosenEvenWhenItDoesNotOpen)
{
    midi.addOutput ("Synth", "synth-1");
    panel().onMidiOutputChange ("synth-1");
    EXPECT_EQ (processor().soundSources.hardwareMidiOutId, "synth-1");
    // Choosing a listed output opens it at once, and just one time.
    EXPECT_EQ (midi.timesOpened ("synth-1"), 1);
    // No device has this id, yet it replaces the earlier choice: the setting holds what was asked
    // for, not what could be opened.
    panel().onMidiOutputChange ("not-listed");
    EXPECT_EQ (processor().soundSources.hardwareMidiOutId, "not-listed");
}

TEST_F (OptionsBindingTest, SustainFollowsTheStatusBarAndThePanel)
{
    // From the status bar the change has to reach both the note tracker and the panel's mirror,
    // since the panel didn't make it. From the panel, only the tracker is checked.
    editor().getStatusBar().onSustainToggled (true);
    EXPECT_TRUE (processor().noteTracker.sustainEnabled);
    EXPECT_TRUE (mirrors().sustainPedal);
    panel().onSustainPedalToggle (false);
    EXPECT_FALSE (processor().noteTracker.sustainEnabled);
}

//==============================================================================
TEST_F (OptionsBindingTest, RecordingSettingsAreLimited)
{
    auto& recorder = *processor().takes.recorder;
    auto& s = processor().settings;
    // Each reader returns double, so that one expected column serves the whole-number settings,
    // the clip length and the atomic capture sync alike.
    struct Row { const char* what; std::function<void()> change; std::function<double()> read; double expected; };
    // The clip length is held between 1 and 300 seconds: 0 becomes 1 and 600 becomes 300. The
    // video target has the lower limit 1, so 0 and -5 both become 1, and the video size stops at
    // 0. Target 90, bit depth 24 and capture sync 150 are stored as given.
    const Row rows[] = {
        { "clip 0", [&] { panel().onClipLengthChange (0); }, [&] { return recorder.recClipSeconds; }, 1 },
        { "clip 600", [&] { panel().onClipLengthChange (600); }, [&] { return recorder.recClipSeconds; }, 300 },
        { "target 1", [&] { panel().onVideoTargetLengthChange (1); }, [&] { return (double) s.videoTargetSeconds; }, 1 },
        { "target 0", [&] { panel().onVideoTargetLengthChange (0); }, [&] { return (double) s.videoTargetSeconds; }, 1 },
        { "target -5", [&] { panel().onVideoTargetLengthChange (-5); }, [&] { return (double) s.videoTargetSeconds; }, 1 },
        { "target 90", [&] { panel().onVideoTargetLengthChange (90); }, [&] { return (double) s.videoTargetSeconds; }, 90 },
        { "size -3", [&] { panel().onVideoMaxSizeChange (-3); }, [&] { return (double) s.videoMaxSizeMB; }, 0 },
        { "bit depth 24", [&] { panel().onBitDepthChange (24); }, [&] { return (double) recorder.recBitDepth; }, 24 },
        { "capture sync 150", [&] { panel().onCaptureSyncChange (150); }, [&] { return (double) processor().routing.captureSyncMs.load(); }, 150 },
    };
    for (const auto& row : rows)
    {
        row.change();
        EXPECT_EQ (row.read(), row.expected) << row.what;
    }
}

TEST_F (OptionsBindingTest, SourcesOutsideTheBridgeChangeNothing)
{
    auto& bridge = processor().routing.audioBridge;
    // Puts the on state, gain and track mask of every slot, and the input's mono flag, into one
    // text. A single comparison then covers all of them, and a failure prints both states.
    const auto snapshot = [&]
    {
        juce::String text;
        for (int slot = 0; slot < AudioBridge::numSlots; ++slot)
            text << (int) bridge.isEnabled (slot) << "/" << bridge.getGain (slot) << "/" << bridge.getTrackMask (slot) << " ";
        return text << (int) processor().externalSources.isInputMono();
    };
    const auto before = snapshot();
    // Neither number belongs to a slot. All four source callbacks run before the comparison, so a
    // failure names the source but not the callback.
    for (const int source : { -1, 9 })
    {
        panel().onSourceToggle (source, true);
        panel().onSourceGainChange (source, 0.25f);
        panel().onSourceTracksChange (source, 0xf);
        panel().onSourceMonoChange (source, false);
        EXPECT_EQ (snapshot(), before) << "source " << source;
    }
}

TEST_F (OptionsBindingTest, SourceChangesScheduleTheLayoutSaveButTheInputDeviceDoesNot)
{
    // The input device has to come first: after the gain change a save is pending anyway, and the
    // check below could no longer tell whether the device had caused it.
    panel().onInputDeviceChange ("Some input");
    EXPECT_FALSE (editor().layouts.isLayoutSavePending());
    EXPECT_EQ (processor().externalSources.inputDevice.get(), "Some input");
    panel().onSourceGainChange (0, 0.5f);
    EXPECT_TRUE (editor().layouts.isLayoutSavePending());
    EXPECT_FLOAT_EQ (processor().routing.audioBridge.getGain (0), 0.5f);
}

// Each source change waits 500 ms for the layout save; the saved layout's "Audio" element, read
// by xmllint, then holds it. The input device is no part of the layout and opens no closed input.
TEST_F (OptionsBindingTest, EverySourceChangeReachesTheSavedLayout)
{
    struct Row { const char* what; std::function<void()> change; const char* attribute; const char* expected; };
    // The rows cover sources 0 (app), 1 (desktop) and 2 (input). The track mask is saved as a
    // decimal number, so 0b1000, with only bit 3 set, is read back as 8.
    const Row rows[] = {
        { "app off", [&] { panel().onSourceToggle (0, false); }, "appOn", "0" },
        { "input gain", [&] { panel().onSourceGainChange (2, 0.25f); }, "inputGain", "0.25" },
        { "desktop tracks", [&] { panel().onSourceTracksChange (1, 0b1000); }, "desktopTracks", "8" },
        { "input mono", [&] { panel().onSourceMonoChange (2, true); }, "inputMono", "1" },
    };
    auto& layouts = editor().layouts;
    for (const auto& row : rows)
    {
        // Saving now clears the pending flag, so the flag seen after the change belongs to this
        // row and not to the one before.
        layouts.saveWorkingLayoutNow();
        ASSERT_FALSE (layouts.isLayoutSavePending());
        row.change();
        EXPECT_TRUE (layouts.isLayoutSavePending()) << row.what;
        // Writes the layout at once instead of waiting for the delay to run out; the file must be
        // written before xmllint reads it.
        layouts.saveWorkingLayoutNow();
        // XPath's string() gives empty text for a missing attribute, so a value that was never
        // saved fails the comparison below. The trim removes the line end that xmllint prints.
        const auto read = testsupport::runXmllint ({ "--xpath", juce::String ("string(//Audio/@") + row.attribute + ")",
                                                     widgetLayoutPath().getFullPathName() }).trim();
        EXPECT_EQ (read, row.expected) << row.what;
    }

    // The last row ended with a save, so the flag is clear here and would be set only by this
    // call.
    panel().onInputDeviceChange ("Line In");
    EXPECT_FALSE (layouts.isLayoutSavePending());
    EXPECT_FALSE (processor().externalSources.inputMeterTap->isOpen.load()) << "a closed input stays closed";
}

TEST_F (OptionsBindingTest, TrackChangesWaitForNoTake)
{
    processor().prepareToPlay (48000.0, 512);
    const auto routedBefore = processor().routing.getRoutedTracks();
    ASSERT_TRUE (processor().takes.startAudioTake());
    panel().onSourceTracksChange (1, 0b10);
    // The mask stays at 1, its value from before the take, although 0b10 was asked for. The routed
    // tracks must hold still while a take records them, and the mirror must go on showing the old
    // ones.
    EXPECT_EQ (processor().routing.audioBridge.getTrackMask (1), 1) << "dropped during the take";
    EXPECT_EQ (processor().routing.getRoutedTracks(), routedBefore);
    EXPECT_EQ (mirrors().recordTracks, routedBefore);
    processor().takes.stopAudioTake();

    // The earlier call was dropped, so the same change is made again now that the take has
    // stopped.
    panel().onSourceTracksChange (1, 0b10);
    EXPECT_EQ (processor().routing.audioBridge.getTrackMask (1), 0b10) << "applied at once after the take";
    EXPECT_EQ (mirrors().recordTracks, processor().routing.getRoutedTracks());
    processor().releaseResources();
}

TEST_F (OptionsBindingTest, FolderChoosersTakeAFolderAndIgnoreACancel)
{
    const auto root = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("options-binding-folders");
    // Leftovers from an earlier run are removed first, and the same folder is deleted again at the
    // end.
    root.deleteRecursively();
    const auto audio = root.getChildFile ("audio"), video = root.getChildFile ("video");
    auto& options = editor().options;

    const auto audioBefore = processor().takes.recorder->getFolder();
    // An empty juce::File is what a JUCE file chooser gives when the user cancels, so it must
    // leave the folder as it was.
    options.audioFolderChosen (juce::File());
    EXPECT_EQ (processor().takes.recorder->getFolder(), audioBefore);
    options.audioFolderChosen (audio);
    EXPECT_EQ (processor().takes.recorder->getFolder(), audio);
    EXPECT_EQ (mirrors().audioFolder, audio.getFullPathName());

    const auto videoBefore = processor().settings.videoSaveDir;
    options.videoFolderChosen (juce::File());
    EXPECT_EQ (processor().settings.videoSaveDir, videoBefore);
    options.videoFolderChosen (video);
    // The video folder is kept as path text in the settings, while the audio folder is a
    // juce::File held by the recorder. The mirrors show both as full path names.
    EXPECT_EQ (processor().settings.videoSaveDir, video.getFullPathName());
    EXPECT_EQ (mirrors().videoFolder, video.getFullPathName());
    root.deleteRecursively();
}

TEST_F (OptionsBindingTest, RevealsCreateMissingFoldersAndTheClipShowsItsFirstFile)
{
    const auto root = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("options-binding-reveal");
    root.deleteRecursively();
    editor().options.audioFolderChosen (root.getChildFile ("takes"));
    // The test has not created this folder itself; once the callback returns, the folder must
    // exist as a directory, or there would be nothing to reveal.
    panel().onRevealAudioFolder();
    ASSERT_EQ (revealed.size(), 1);
    EXPECT_EQ (revealed[0], root.getChildFile ("takes"));
    EXPECT_TRUE (root.getChildFile ("takes").isDirectory());

    const auto clip = root.getChildFile ("clip.wav");
    clip.replaceWithText ("x");
    // Of the two files passed, only the first is revealed; the second is never written to disk
    // here.
    panel().onClipSaved ({ clip, root.getChildFile ("clip-2.wav") });
    ASSERT_EQ (revealed.size(), 2);
    EXPECT_EQ (revealed[1], clip);
    // An empty list has no first file, so nothing is revealed and the count stays at 2.
    panel().onClipSaved ({});
    EXPECT_EQ (revealed.size(), 2);
    root.deleteRecursively();
}

//==============================================================================
TEST_F (OptionsBindingTest, ShowOptionsCopiesTheStateIn)
{
    // The values are set directly and not through the panel's callbacks, so the mirrors can have
    // them only from the copying done when the window opens.
    auto& s = processor().settings;
    s.vizColorMap = 3;
    s.noteNames = 1;
    s.glowAmount = 0.5f;
    s.statusBarItems[2] = false;
    processor().takes.recorder->recClipSeconds = 30;
    editor().options.showOptions();

    // Map 3 appears as tile 4, one higher than the stored number, so the two must not be compared
    // directly.
    EXPECT_EQ (mirrors().colourMapTile, 4);
    EXPECT_EQ (mirrors().noteNames, 1);
    EXPECT_FLOAT_EQ (mirrors().glowAmount, 0.5f);
    EXPECT_FALSE (mirrors().statusBarItems[2]);
    EXPECT_EQ (mirrors().clipSeconds, 30);
    EXPECT_TRUE (mirrors().transparencySupported);
    // The mirror holds a pointer to the processor's own metronome, not a copy, so it is valid only
    // as long as the processor lives.
    EXPECT_EQ (mirrors().metronome, &processor().metronome);
    ASSERT_EQ (mirrors().audioSources.size(), 3u);
    const char* names[] = { "App audio (synth)", "Desktop audio", "Microphone / audio input" };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (mirrors().audioSources[(size_t) i].name, names[i]);
        EXPECT_EQ (mirrors().audioSources[(size_t) i].source, i);
        // Only the last row, the microphone or audio input, offers the mono switch.
        EXPECT_EQ (mirrors().audioSources[(size_t) i].hasMono, i == 2);
    }
    editor().options.closeOptions();
}

TEST_F (OptionsBindingTest, TheWindowOpensRaisesClosesAndReopens)
{
    auto& options = editor().options;
    options.showOptions();
    auto* window = findOptionsWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Options");
    // The window shows the editor's own panel rather than building one. The panel outlives each
    // window, which is how the chosen page is kept below.
    EXPECT_EQ (window->getContentComponent(), &panel());
    EXPECT_TRUE (options.isShowing());

    options.showOptions();
    EXPECT_EQ (findOptionsWindow(), window) << "a second call raises the same window";

    panel().selectPage (6);
    window->closeButtonPressed();
    // The close button's effect is awaited through the message loop, while onClose and focus mode
    // below must have removed the window by the time they return. After this wait the window
    // pointer must not be used again.
    EXPECT_TRUE (testsupport::await ([&] { return findOptionsWindow() == nullptr; }));
    EXPECT_FALSE (options.isShowing());

    options.showOptions();
    ASSERT_NE (findOptionsWindow(), nullptr);
    EXPECT_EQ (panel().getCurrentPage(), 6) << "the page survives the window";
    panel().onClose();
    EXPECT_EQ (findOptionsWindow(), nullptr);

    options.showOptions();
    // Edit mode is switched on first, so that finding it off afterwards shows that focus mode
    // ended it.
    editor().getCanvas()->setEditMode (true);
    panel().onFocusMode();
    EXPECT_EQ (findOptionsWindow(), nullptr) << "focus mode closes the window";
    EXPECT_TRUE (editor().window.isFocusMode());
    EXPECT_FALSE (editor().getCanvas()->isInEditMode()) << "focus mode ends edit mode";
}

TEST_F (OptionsBindingTest, TeardownDeletesTheWindow)
{
    editor().options.showOptions();
    ASSERT_NE (findOptionsWindow(), nullptr);
    // Only the editor is deleted here, with its window still open; the harness itself stays until
    // TearDown.
    harness->editor.reset();
    EXPECT_EQ (findOptionsWindow(), nullptr);
}

//==============================================================================
TEST_F (OptionsBindingTest, TheAudioRecordButtonAnnouncesItsTakeOnce)
{
    processor().prepareToPlay (48000.0, 256);
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("options-binding-takes");
    folder.deleteRecursively();
    editor().options.audioFolderChosen (folder);
    juce::File announced;
    int announcements = 0;
    auto& recording = editor().recording;
    // The handler already set is copied into the lambda before the assignment replaces it, then
    // called after the counting. The editor's usual reaction to a finished take therefore still
    // happens.
    recording.onRecordingShown = [&, shown = recording.onRecordingShown] (const juce::File& first, int others, int kind)
    {
        ++announcements;
        announced = first;
        shown (first, others, kind);
    };

    panel().onToggleAudioRecording();
    EXPECT_TRUE (mirrors().audioRecording);
    panel().onToggleAudioRecording();
    EXPECT_FALSE (mirrors().audioRecording);
    // Stopping only ends the recording. The announcement has to wait until the files are closed,
    // or it could name a file that is not complete.
    EXPECT_EQ (announcements, 0) << "not before the take is closed";
    ASSERT_TRUE (harness->tickOnceClosed());
    // Three more ticks give a repeated announcement the chance to show itself; the count must
    // still be 1.
    harness->tick (3);
    ASSERT_EQ (announcements, 1);
    EXPECT_TRUE (announced.existsAsFile());
    EXPECT_EQ (announced.getFileExtension(), ".wav");
    ASSERT_TRUE (mirrors().savedClip.has_value());
    EXPECT_EQ (mirrors().savedClip->file, announced);
    processor().releaseResources();
    folder.deleteRecursively();
}

TEST_F (OptionsBindingTest, AWavTakeByCtrlRReachesThePanelAndItsEndNamesTheClip)
{
    processor().prepareToPlay (48000.0, 256);
    processor().settings.recordFormat = 0;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("options-binding-ctrl-r");
    folder.deleteRecursively();
    editor().options.audioFolderChosen (folder);
    // Stands in for the system clipboard, which the test leaves alone, and reports success.
    editor().recording.copyFilesToClipboard = [] (const juce::StringArray&) { return true; };
    // JUCE's commandModifier is Ctrl on Windows and Linux and Cmd on macOS, so the shortcut fits
    // each platform.
    const juce::KeyPress ctrlR ('r', juce::ModifierKeys::commandModifier, 0);

    ASSERT_TRUE (editor().keyPressed (ctrlR));
    EXPECT_TRUE (mirrors().audioRecording);
    // While a take runs, the panel must have no saved clip to show.
    EXPECT_FALSE (mirrors().savedClip.has_value());

    ASSERT_TRUE (editor().keyPressed (ctrlR));
    EXPECT_FALSE (mirrors().audioRecording);
    ASSERT_TRUE (harness->tickOnceClosed());
    const auto files = processor().takes.recorder->getLastSavedFiles();
    ASSERT_FALSE (files.isEmpty());
    ASSERT_TRUE (mirrors().savedClip.has_value());
    EXPECT_EQ (mirrors().savedClip->file, files.getFirst());
    // The clip is the first file and the rest count as extra stems: one saved file gives 0, three
    // would give 2.
    EXPECT_EQ (mirrors().savedClip->extraStems, files.size() - 1);
    processor().releaseResources();
    folder.deleteRecursively();
}

TEST_F (OptionsBindingTest, TheHeartbeatLocksTheSourceRowsWhileATakeRuns)
{
    processor().prepareToPlay (48000.0, 256);
    // Fills the rows first. The checks below index row 0 directly, which needs a list that is not
    // empty.
    editor().options.refreshAudioSources();
    ASSERT_FALSE (mirrors().audioSources[0].locked);
    ASSERT_TRUE (processor().takes.startAudioTake());
    // The take is started on the processor and not through the panel, so the row locks only when
    // the heartbeat sees the take.
    harness->tick();
    EXPECT_TRUE (mirrors().audioSources[0].locked);
    processor().takes.stopAudioTake();
    harness->tick();
    EXPECT_FALSE (mirrors().audioSources[0].locked);
    processor().releaseResources();
}

TEST_F (OptionsBindingTest, AnAccentThatIsNoPresetIsSavedOnceAndPushesOutTheOldest)
{
    auto& s = processor().settings;
    s.accentColour = juce::Colour (0xff123456);
    editor().options.showOptions();
    // Opening a second time with the same accent must not add it again; the list is expected to
    // hold it once.
    editor().options.showOptions();
    EXPECT_EQ (s.savedAccents, juce::Array<juce::Colour> (juce::Colour (0xff123456)));
    // The prefs hold the colour as an unsigned decimal number: 0xff123456 is written as
    // 4279383126.
    EXPECT_EQ (savedPrefsAttribute ("savedAccents"), juce::String (0xff123456u)) << "prefs.xml";
    editor().options.closeOptions();

    s.savedAccents.clear();
    // Fills the list with twelve colours, 0xff000001 to 0xff00000c. New accents go to the front,
    // so the last one added here, 0xff00000c, counts as the oldest.
    for (juce::uint32 i = 0; i < 12; ++i)
        s.savedAccents.add (juce::Colour (0xff000001 + i));
    s.accentColour = juce::Colour (0xffabcdef);
    editor().options.showOptions();
    // The new accent takes the first place and the list stays at twelve.
    ASSERT_EQ (s.savedAccents.size(), 12);
    EXPECT_EQ (s.savedAccents.getFirst(), juce::Colour (0xffabcdef));
    EXPECT_FALSE (s.savedAccents.contains (juce::Colour (0xff00000c))) << "the oldest falls off";
    editor().options.closeOptions();
}

TEST_F (OptionsBindingTest, AnEmptyOutputFollowsTheSystemDefault)
{
    panel().onOutputDeviceChange ("Headphones");
    // One call updates both the prefs and the panel's mirror; no tick or separate save is needed
    // in between.
    EXPECT_EQ (savedPrefsAttribute ("audioOutputDevicePin"), "Headphones");
    EXPECT_EQ (mirrors().pinnedOutputName, "Headphones");
    panel().onOutputDeviceChange ("");
    EXPECT_EQ (processor().settings.audioOutputDevicePin, "");
    EXPECT_EQ (savedPrefsAttribute ("audioOutputDevicePin"), "");
    EXPECT_EQ (mirrors().pinnedOutputName, "");
}

