/*
 * These tests drive the source tabs and device buttons of the top bar through a real processor and
 * editor, built either as a plug-in or as a standalone program. Choices made on the selectors are
 * checked at both ends: in what the bar reports and in what reaches the processor or the layout's
 * modified flag. Fake MIDI and audio devices are set up before the editor is built, since its
 * button texts come from them. The stuck-note tests follow a request from the editor through the
 * next audio block to a report on the message loop. Theme and font state is shared by the whole
 * process, so the tests that measure or paint reset it first.
 */
#include "canvas/kit/look/Theme.h"
#include "tests/LogWatch.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/editor/EditorHarness.h"
#include "tests/editor/WrapperDevices.h"
#include "tests/processor/MakeProcessor.h"

#include <gtest/gtest.h>

// The source tabs, the device labels of the MIDI and AUD tabs, their place in the top bar, and
// the stuck-note reset.

namespace
{
using testsupport::standalone;
using testsupport::plugin;

/** Waits on the message loop for the stuck-note report; empty when none came within the time. */
juce::String awaitReport (juce::String& report, int milliseconds)
{
    // The wait goes in rounds of 10 ms and ends with the first text that arrives, so 3000 ms is an
    // upper limit, not a fixed cost. The string is passed by reference because the callback fills
    // it while the loop runs.
    for (int waited = 0; waited < milliseconds && report.isEmpty(); waited += 10)
        testsupport::runMessageLoop (10);
    return report;
}

// Starts notes and sends no note-off, so they stay held after the block. Each note has its own
// channel and pitch: a count of 2 gives note 60 on channel 1 and note 64 on channel 2. MIDI has 16
// channels, which sets the largest usable count.
void holdNotes (AudioPluginAudioProcessor& processor, int count)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < count; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1 + i, 60 + i * 4, 0.8f), 0);
    processor.processBlock (buffer, midi);
}
} // namespace

TEST (EditorSourceControls, StartsOnThePlugInTabWithTheInstrumentChoiceOfTheSoundSource)
{
    struct Case { int soundSource; int pluginMode; int soundSourceAfter; };
    // A sound source of 2 has no entry of its own in the selector: the editor shows choice 0 and
    // writes 0 back to the processor, while 0 and 1 pass through unchanged.
    for (const auto& c : { Case { 0, 0, 0 }, Case { 1, 1, 1 }, Case { 2, 0, 0 } })
    {
        useNoLayouts(); // a layout's own instrument choice would win
        auto processor = testsupport::makeProcessor (plugin);
        // The value has to be in place before the editor exists, because the test looks at what
        // the constructor makes of it.
        processor->soundSources.soundSource = c.soundSource;
        AudioPluginAudioProcessorEditor editor (*processor);

        EXPECT_EQ (editor.topBar.getSourceMode(), pluginTab) << c.soundSource;
        EXPECT_EQ (editor.topBar.sources.sourceModeSelector.getSelectedIndex(), pluginTab) << c.soundSource;
        EXPECT_EQ (editor.topBar.getPluginMode(), c.pluginMode) << c.soundSource;
        EXPECT_EQ (editor.topBar.soundSource.pluginModeSelector.getSelectedIndex(), c.pluginMode) << c.soundSource;
        EXPECT_EQ (processor->soundSources.soundSource.load(), c.soundSourceAfter) << c.soundSource;
    }
}

TEST (EditorSourceControls, ATabChangeMarksTheLayoutUnlessTheFileTabIsEnteredOrLeft)
{
    struct Step { int tab; bool marks; int saved; };
    // The steps build on each other. The file tab is never the saved one, so the saved mode stays
    // at the plug-in tab while the file tab is open. Going from the file tab to the audio tab does
    // change the saved mode, yet it leaves the layout unmarked because the file tab is being left.
    // The last step, audio to MIDI, touches no file tab and marks it.
    const Step steps[] = {
        { fileTab, false, pluginTab }, { pluginTab, false, pluginTab }, { fileTab, false, pluginTab },
        { audioTab, false, audioTab }, { midiTab, true, midiTab },
    };

    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    for (const auto& step : steps)
    {
        // The modified flag stays set once raised, so a step that marks nothing is checked against
        // the flag's earlier value and not against false.
        const auto wasModified = editor.layouts.isLayoutModified();
        editor.topBar.sources.sourceModeSelector.setSelectedIndex (step.tab, true);
        EXPECT_EQ (editor.topBar.getSourceMode(), step.tab);
        EXPECT_EQ (editor.topBar.getSavedSourceMode(), step.saved) << "tab " << step.tab;
        EXPECT_EQ (editor.layouts.isLayoutModified(), wasModified || step.marks) << "tab " << step.tab;
    }
}

TEST (EditorSourceControls, TheInstrumentChoiceSetsTheSoundSourceAndMarksTheLayout)
{
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    editor.topBar.soundSource.pluginModeSelector.setSelectedIndex (1, true);
    EXPECT_EQ (editor.topBar.getPluginMode(), 1);
    EXPECT_EQ (harness.processor->soundSources.soundSource.load(), (int) SoundSources::hostedPluginSource);
    EXPECT_TRUE (editor.layouts.isLayoutModified());

    // The other direction: setting the mode in code has to move the selector and the processor's
    // sound source as well, or the two would disagree.
    editor.topBar.setPluginMode (0);
    EXPECT_EQ (editor.topBar.soundSource.pluginModeSelector.getSelectedIndex(), 0);
    EXPECT_EQ (harness.processor->soundSources.soundSource.load(), (int) SoundSources::internalInstrumentSource);
}

TEST (EditorSourceControls, TheButtonsNameTheEnabledInputsAndTheOutputDevice)
{
    struct Case { std::vector<const char*> enabled; const char* output; const char* midiText; const char* audioText; };
    // With no input enabled the MIDI button keeps its general text, with one it shows that input's
    // name, and with more it shows their number. The audio button shows the open output device, or
    // its general text without one.
    const Case cases[] = {
        { {}, nullptr, "MIDI in", "Audio" },
        { { "id-b" }, "Headphones", "Keys B", "Headphones" },
        { { "id-a", "id-c" }, "Speakers", "2 MIDI in", "Speakers" },
    };

    for (const auto& c : cases)
    {
        // Declared before the harness, so the devices exist when the editor is built and are
        // destroyed after it.
        WrapperDevices devices ({ "Speakers", "Headphones" });
        devices.midi.addInput ("Keys A", "id-a");
        devices.midi.addInput ("Keys B", "id-b");
        devices.midi.addInput ("Keys C", "id-c");
        for (const auto* id : c.enabled)
            devices.midi.managerEnabled[id] = true;
        if (c.output != nullptr)
            devices.audio.open (c.output);

        EditorHarness harness (standalone);
        EXPECT_EQ (harness.editor->topBar.sources.midiInButton.getButtonText(), c.midiText);
        EXPECT_EQ (harness.editor->topBar.sources.audioButton.getButtonText(), c.audioText);
    }
}

TEST (EditorSourceControls, TheTopBarPlacesTheSelectorAndTheButtonOfTheTab)
{
    canvastest::resetLook();
    WrapperDevices devices ({ "Speakers" });
    devices.midi.addInput ("Keystation 49", "id-keys");
    devices.midi.managerEnabled["id-keys"] = true;
    devices.audio.open ("Speakers");
    EditorHarness harness (standalone);
    auto& editor = *harness.editor;

    struct Case { int width; int tab; bool iconOnly; bool midiShown; bool audioShown; };
    // The widths sit on both sides of the limits: the button has its text at 1040 px and only its
    // icon at 1039, the wordmark is there at 620 and gone at 619, and at 460 the button is left
    // out altogether. The plug-in and file tabs have no device button at any of the tested widths.
    const Case cases[] = {
        { 1100, midiTab, false, true, false }, { 1040, audioTab, false, false, true }, { 1039, midiTab, true, true, false },
        { 1000, audioTab, true, false, true }, { 620, midiTab, true, true, false }, { 619, audioTab, true, false, true },
        { 460, midiTab, true, false, false }, { 1100, pluginTab, false, false, false }, { 1100, fileTab, false, false, false },
    };

    for (const auto& c : cases)
    {
        editor.topBar.setSourceMode (c.tab);
        // The last two cases share the width 1100, and setting an unchanged size causes no new
        // layout in JUCE. There the right state has to come from the tab change alone.
        editor.setSize (c.width, 740);
        const auto label = juce::String (c.width) + " px, tab " + juce::String (c.tab);
        // Everything to the right is measured from this edge. Below 620 px it is 8, so the 140 px
        // selector spans 33 to 173 and the button starts at 181, 8 px further on. From 620 px up
        // the edge follows the measured width of the wordmark, which depends on the font.
        const auto mark = c.width < 620 ? 8 : juce::roundToInt (getNoteFont (13.0f, 600).getStringWidthFloat ("SONOLUME")) + 15;

        EXPECT_EQ (editor.topBar.sources.sourceModeSelector.getBounds(), juce::Rectangle<int> (mark + 25, 9, 140, 28)) << label;
        EXPECT_TRUE (editor.topBar.sources.sourceModeSelector.isVisible()) << label;
        EXPECT_EQ (editor.topBar.soundSource.pluginModeSelector.isVisible(), c.tab == pluginTab) << label;
        EXPECT_EQ (editor.topBar.sources.midiInButton.isVisible(), c.midiShown) << label;
        EXPECT_EQ (editor.topBar.sources.audioButton.isVisible(), c.audioShown) << label;

        // Picked from the expected values, not from what is visible.
        auto* shown = c.midiShown ? &editor.topBar.sources.midiInButton : c.audioShown ? &editor.topBar.sources.audioButton : nullptr;
        if (shown == nullptr)
            continue;

        // The button takes its ideal width but no less than this minimum. In the icon-only form
        // the ideal width is below 44, so the button ends up exactly 44 px wide.
        const auto minimum = c.iconOnly ? 44 : (c.midiShown ? 150 : 160);
        EXPECT_EQ (shown->getBounds(), juce::Rectangle<int> (mark + 173, 9, juce::jmax (shown->getIdealWidth(), minimum), 28)) << label;
        EXPECT_EQ (shown->getIdealWidth() < 44, c.iconOnly) << label << ": " << shown->getIdealWidth();
        EXPECT_GT (shown->getRight(), shown->getX()) << label;
        // At least 20 px stay free on the right: at a bar width of 1100 the button may end at 1080
        // at the latest.
        EXPECT_LT (shown->getRight(), c.width - 19) << label;
    }
}

TEST (EditorSourceControls, PicturesOfTheTopBarInTheMidiTab)
{
    WrapperDevices devices;
    devices.midi.addInput ("Keystation 49", "id-keys");
    devices.midi.managerEnabled["id-keys"] = true;
    EditorHarness harness (standalone);
    auto& editor = *harness.editor;
    editor.topBar.setSourceMode (midiTab);

    for (const int themeMode : { 0, 1 })
    {
        // One width on each side of the 1040 px limit, so the dot is checked on the button with
        // its text and on the icon alone.
        for (const int width : { 1100, 1000 })
        {
            canvastest::resetLook();
            applyTheme (themeMode, juce::Colour (0xFFFF5B5B));
            editor.setSize (width, 740);
            const auto image = canvastest::paintComponent (editor).getClippedImage ({ 0, 0, width, 46 });

            // The button's green dot, and the separator left of the selector.
            const auto button = editor.topBar.sources.midiInButton.getBounds();
            // Counting matching pixels over the whole button keeps the check independent of where
            // the dot sits. The tolerance of 30 also takes in some of its softened edge.
            int dotPixels = 0;
            for (int x = button.getX(); x < button.getRight(); ++x)
                for (int y = button.getY(); y < button.getBottom(); ++y)
                    dotPixels += canvastest::coloursNear (image.getPixelAt (x, y), juce::Colour (0xFF3DDC8A), 30) ? 1 : 0;
            EXPECT_GE (dotPixels, 12) << width;
            // The divider colour is laid over the bar's background before comparing, as it is on
            // screen. Row 23 is the middle of the 46 px strip.
            EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (editor.topBar.sources.sourceModeSelector.getX() - 7, 23),
                                                  theme().barBackground.overlaidWith (theme().divider), 1)) << width;

            const auto name = "editor-top-bar-midi-" + juce::String (width) + (themeMode == 0 ? "-dark" : "-light") + ".png";
            const auto file = testsupport::outputFolder().getChildFile (name);
            // A JUCE file stream writes at the end of an existing file, so a picture left from an
            // earlier run would stay in front of the new one.
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
    }
    // The last round leaves the light theme applied, which later tests in the same process would
    // inherit.
    canvastest::resetLook();
}

TEST (EditorSourceControls, StuckNoteResetReportsWhatTheNextBlockReleased)
{
    struct Case { int held; const char* report; };
    const Case cases[] = {
        { 0, "No stuck notes" },
        { 1, "Released 1 stuck note" },
        { 2, "Released 2 stuck notes" },
    };

    for (const auto& c : cases)
    {
        EditorHarness harness (plugin);
        auto& processor = *harness.processor;
        processor.prepareToPlay (48000.0, 512);
        runBlock (processor);               // takes the panic every preparation raises
        holdNotes (processor, c.held);

        juce::String report;
        harness.editor->devices.onStuckNotesReport = [&report] (const juce::String& text) { report = text; };
        // Created after the first panic has been taken, so that the lines counted belong to the
        // request below.
        const LogWatch log;
        harness.editor->devices.resetStuckNotes();
        // The request is only a flag at this point. The notes are released when the next block
        // picks it up, which is why a block has to run before the report is awaited.
        EXPECT_TRUE (processor.noteTracker.panicRequested.load());
        runBlock (processor);

        EXPECT_EQ (awaitReport (report, 3000), c.report);
        EXPECT_EQ (log.newLinesStartingWith ("Panic: "),
                   juce::StringArray ("Panic: released " + juce::String (c.held) + " note(s)"));
    }
}

TEST (EditorSourceControls, AnEditorClosedBeforeTheReportStaysSilent)
{
    EditorHarness harness (plugin);
    const LogWatch log;
    juce::String report;
    harness.editor->devices.onStuckNotesReport = [&report] (const juce::String& text) { report = text; };
    harness.editor->devices.resetStuckNotes();
    // The editor goes while its request is still open. The processor and the captured string live
    // on, so a late report would show up in the string.
    harness.editor.reset();

    EXPECT_EQ (awaitReport (report, 400), "");
    EXPECT_TRUE (log.newLinesStartingWith ("Panic: ").isEmpty());
}
