/*
 * Builds whole editors over a processor and checks that the status bar and the processor's state
 * agree. State travels three ways: the editor's constructor reads the settings into the bar, the
 * bar's menu and buttons write choices back to the processor, and a tick carries later changes
 * from the processor to the bar. Tests of the first way therefore fill in the settings before they
 * create the editor and stop its timer at once. The others change a value, call harness.tick() and
 * look at the bar or the player afterwards.
 */
#include "tests/editor/EditorHarness.h"
#include "tests/processor/MakeProcessor.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::standalone;
using testsupport::plugin;
} // namespace

// The bar keeps its 48 px height and follows the editor's width and lower edge: in a 700 by 300
// editor its top is at 300 - 48 = 252.
TEST (EditorStatus, TheStatusBarTakesTheBottom48PixelsWhileItIsShown)
{
    useNoLayouts();
    EditorHarness harness (plugin);
    auto& bar = harness.editor->getStatusBar();
    EXPECT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 740 - 48, 1100, 48));

    harness.editor->setSize (700, 300);
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 252, 700, 48));

    // The setting is applied during layout, so resized() is called after changing it.
    harness.processor->settings.statusBarVisible = false;
    harness.editor->resized();
    EXPECT_FALSE (bar.isVisible());
}

TEST (EditorStatus, TheBarStartsFromTheSettings)
{
    // Format 1 is video, which only the standalone offers. A plugin that finds 1 stored shows 0
    // (audio) but leaves the 1 in the settings, so the standalone still finds the user's choice.
    // Format 2 is shown as stored in a plugin too.
    struct Case { juce::AudioProcessor::WrapperType wrapper; int storedFormat; int shownFormat; bool video; };
    for (const auto& c : { Case { plugin, 1, 0, false }, Case { standalone, 1, 1, true }, Case { plugin, 2, 2, false } })
    {
        auto processor = testsupport::makeProcessor (c.wrapper);
        processor->settings.recordFormat = c.storedFormat;
        processor->settings.statusBarItems[3] = false;
        processor->noteTracker.sustainEnabled = true;
        processor->settings.noteNames = 1;
        processor->settings.globalKeyIndex = 21;
        processor->takes.recorder->recClipSeconds = 30.7;
        AudioPluginAudioProcessorEditor editor (*processor);
        // With the timer stopped, the checks see what the constructor alone has set up.
        editor.stopTimer();

        const auto name = juce::AudioProcessor::getWrapperTypeDescription (c.wrapper) + juce::String (" storing ") + juce::String (c.storedFormat);
        auto& bar = editor.getStatusBar();
        EXPECT_EQ (bar.getRecordFormat(), c.shownFormat) << name;
        EXPECT_EQ (processor->settings.recordFormat, c.storedFormat) << name << ": only the display changes";
        const auto video = bar.makeRecordFormatMenu();
        for (juce::PopupMenu::MenuItemIterator it (video); it.next();)
        {
            // ID 2 is the video entry: it stays in the menu in both wrappers, but can be picked
            // only in the standalone.
            if (it.getItem().itemID == 2)
            {
                EXPECT_EQ (it.getItem().isEnabled, c.video) << name;
            }
        }
        // Item 3 was switched off above and item 4 was not, which shows that each flag reaches its
        // own item.
        EXPECT_FALSE (bar.isItemVisible (3)) << name;
        EXPECT_TRUE (bar.isItemVisible (4)) << name;
        EXPECT_TRUE (bar.isSustainOn()) << name;
        // Index 21 reads "A minor" in a test further down; noteNames = 1 changes the note to "La".
        EXPECT_EQ (bar.getKeyName(), "La minor") << name;
        // 30.7 seconds are cut to whole seconds, not rounded up to 31.
        EXPECT_EQ (bar.getGrabButton().getButtonText(), "Grab 30 s") << name;
        EXPECT_NE (bar.getMetronomeBar(), nullptr) << name;
        EXPECT_NE (bar.getTransportBar(), nullptr) << name;
    }
}

// A negative index found at start is replaced in the settings themselves, not just in the display.
// This differs from setGlobalKey (-1) on a running editor, which the next test shows keeping the
// -1 in the settings.
TEST (EditorStatus, ANegativeKeyBecomesTheFirstRow)
{
    auto processor = testsupport::makeProcessor (plugin);
    processor->settings.globalKeyIndex = -1;
    AudioPluginAudioProcessorEditor editor (*processor);
    editor.stopTimer();
    EXPECT_EQ (processor->settings.globalKeyIndex, 0);
    EXPECT_EQ (editor.getStatusBar().getKeyName(), "C major");
}

TEST (EditorStatus, TheKeyAndSustainChosenInTheBarBecomeTheProgramsSettings)
{
    EditorHarness harness (plugin);
    auto& bar = harness.editor->getStatusBar();

    // Menu results count from one, as a popup menu returns 0 when nothing was chosen. Result 22 is
    // therefore index 21.
    bar.handleKeyMenuResult (22);
    EXPECT_EQ (harness.processor->settings.globalKeyIndex, 21);
    EXPECT_EQ (bar.getKeyName(), "A minor");

    harness.editor->setGlobalKey (-1);
    EXPECT_EQ (harness.processor->settings.globalKeyIndex, -1);
    EXPECT_EQ (bar.getKeyName(), "C major") << "no key reads as the first row";

    // Calls the handler directly, so this covers the path from button to processor and back to the
    // bar, without any mouse handling.
    bar.getSustainButton().onClick();
    EXPECT_TRUE (harness.processor->noteTracker.sustainEnabled.load());
    EXPECT_TRUE (bar.isSustainOn());

    // A change made elsewhere reaches the bar on the next tick.
    harness.processor->noteTracker.sustainEnabled = false;
    harness.tick();
    EXPECT_FALSE (bar.isSustainOn());
}

TEST (EditorStatus, OneNoteOnLightsTheLampForEightTicks)
{
    EditorHarness harness (plugin);
    auto& bar = harness.editor->getStatusBar();
    harness.tick (3);
    EXPECT_FALSE (bar.isMidiActive());

    // One step of the counter stands for one incoming note. The next tick sees the change and
    // lights the lamp, which counts as the first of the eight lit ticks; ticks nine and ten find
    // it dark.
    ++harness.processor->noteTracker.midiInActivity;
    std::vector<bool> lit;
    for (int i = 0; i < 10; ++i)
    {
        harness.tick();
        lit.push_back (bar.isMidiActive());
    }
    EXPECT_EQ (lit, (std::vector<bool> { true, true, true, true, true, true, true, true, false, false }));
}

TEST (EditorStatus, TheHeartbeatMirrorsTakesClipLengthAndThePlayer)
{
    EditorHarness harness (standalone);
    auto& bar = harness.editor->getStatusBar();
    auto& processor = *harness.processor;

    processor.takes.midiTakeRecorder.recording = true;
    // This tick notices that the take has begun, and the elapsed time counts from here.
    harness.tick();
    EXPECT_TRUE (bar.getRecordControl().isRecording());
    // The harness clock is in milliseconds: 74000 ms are 74 s, shown as 1 minute 14.
    harness.counterMs += 74000;
    harness.tick();
    EXPECT_EQ (bar.getRecordControl().getTagText(), "01:14");
    processor.takes.midiTakeRecorder.recording = false;
    harness.tick();
    EXPECT_FALSE (bar.getRecordControl().isRecording());

    processor.takes.recorder->recClipSeconds = 45.0;
    processor.settings.recordFormat = 2;
    harness.tick();
    EXPECT_EQ (bar.getGrabButton().getButtonText(), "Grab 45 s");
    EXPECT_EQ (bar.getRecordFormat(), 2);

    // No file is loaded yet, so the strip has no area. It gets one on the tick after fileLoaded is
    // set.
    EXPECT_TRUE (bar.getSeekStrip().isEmpty());
    processor.filePlayback.midiFilePlayer.lengthSeconds = 60.0;
    processor.filePlayback.midiFilePlayer.fileLoaded = true;
    harness.tick();
    EXPECT_TRUE (bar.isPlayerLoaded());
    EXPECT_FALSE (bar.getSeekStrip().isEmpty());
    EXPECT_TRUE (bar.getTransportBar()->isVisible());
}

// The scale is the metronome's tempo divided by the file's: 150 / 100 = 1.5, and later 50 / 100 =
// 0.5. It is written only on a tick that finds the tempo changed, so a scale set by other code
// survives ticks during which the tempo stands still.
TEST (EditorStatus, TheFilePlaysAtTheMetronomesTempo)
{
    EditorHarness harness (plugin);
    auto& processor = *harness.processor;
    processor.filePlayback.midiFilePlayer.fileLoaded = true;
    processor.filePlayback.midiFilePlayer.fileTempoBpm = 100.0;
    harness.tick();

    processor.metronome.bpm = 150.0;
    harness.tick();
    EXPECT_DOUBLE_EQ (processor.filePlayback.midiFilePlayer.tempoScale.load(), 1.5);

    // A scale set in between stays until the tempo moves again.
    processor.filePlayback.midiFilePlayer.tempoScale = 1.0;
    harness.tick (2);
    EXPECT_DOUBLE_EQ (processor.filePlayback.midiFilePlayer.tempoScale.load(), 1.0);
    processor.metronome.bpm = 50.0;
    harness.tick();
    EXPECT_DOUBLE_EQ (processor.filePlayback.midiFilePlayer.tempoScale.load(), 0.5);
}

// Sustain's label is whole in the first picture of each state: as the program starts with it off
// or on, and as clicks turn it on and off, the button is as wide as its label in that state's
// style (the lit style pads it more). Pictures of the bar's left end in each, in both themes.
TEST (EditorStatus, SustainReadsWholeFromTheFirstPaintOfEachState)
{
    for (const auto mode : { 0, 1 })
    {
        for (const auto onAtStart : { false, true })
        {
            auto processor = ThemedEditor::makeProcessor (mode);
            // Set before the editor is made, so that its very first layout already has to fit this
            // state.
            processor->noteTracker.sustainEnabled = onAtStart;
            AudioPluginAudioProcessorEditor editor (*processor);
            editor.stopTimer();
            editor.setSize (1920, 1050);
            auto& bar = editor.getStatusBar();
            auto& sustain = bar.getSustainButton();

            // The first pass leaves the button alone and the next two click it, so a start with
            // sustain off goes off, on, off and a start with it on goes on, off, on.
            for (const auto* state : { "at-start", "clicked", "clicked-again" })
            {
                if (juce::String (state) != "at-start")
                    sustain.onClick();
                // Start, step, present state and theme all go into the name, so the twelve
                // pictures do not overwrite each other.
                const auto name = juce::String (onAtStart ? "on-" : "off-") + state + (bar.isSustainOn() ? "-now-on-" : "-now-off-") + themeName (mode);

                const auto shown = canvastest::paintComponent (bar);
                testsupport::savePicture (shown.getClippedImage (bar.getLocalBounds().withWidth (420)), "status-bar-sustain-" + name + ".png");

                // A free-standing button with the same label, style and colour serves as the
                // measure. It takes its own ideal width, so a bar that kept the width of the
                // previous state would differ from it in both size and picture.
                IconTextButton whole ("Sustain");
                whole.setStyle (bar.isSustainOn() ? 2 : 3);
                whole.setColourDot (theme().accent.getARGB());
                whole.setSize (whole.getIdealWidth(), sustain.getHeight());
                EXPECT_EQ (sustain.getWidth(), whole.getWidth()) << name;
                EXPECT_TRUE (canvastest::samePicture (canvastest::paintComponent (sustain), canvastest::paintComponent (whole))) << name;
            }
        }
    }
    // The look is shared beyond this test, so it is reset after the loop has gone through both
    // themes.
    canvastest::resetLook();
}
