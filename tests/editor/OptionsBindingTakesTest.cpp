/*
 * Calls the options panel's video handlers directly and checks their effect on the fake recorder,
 * the settings and the panel's mirrored state. The fakes are made before the editor and outlive
 * it, and the processor is prepared before a take is asked for.
 */
#include "tests/editor/WindowedEditor.h"
#include "tests/processor/TakesTestSupport.h"

#include <gtest/gtest.h>

// The options panel's video controls in a real window, with the fake video recorder.

TEST (OptionsBindingTakes, TheVideoRecordButtonStartsAndStopsATakeOnlyInTheStandaloneProgram)
{
    FakeBackEnds fakes;
    {
        WindowedEditor w;
        w.attachAndSettle();
        w.processor().prepareToPlay (48000.0, 256);
        auto& panel = w.editor().options.panel;
        panel.onToggleVideoRecording();
        EXPECT_EQ (fakes.video->starts.size(), 1u);
        EXPECT_TRUE (panel.getMirrors().videoRecording);
        panel.onToggleVideoRecording();
        EXPECT_EQ (fakes.video->stops, 1);
        EXPECT_FALSE (panel.getMirrors().videoRecording);
    }
    {
        EditorHarness harness (juce::AudioProcessor::wrapperType_VST3);
        harness.processor->prepareToPlay (48000.0, 256);
        harness.editor->options.panel.onToggleVideoRecording();
        // The fakes are shared with the block above, so the one start counted here is the
        // standalone program's.
        EXPECT_TRUE (fakes.video->starts.size() == 1u) << "the plug-in starts nothing";
        EXPECT_FALSE (harness.editor->options.panel.getMirrors().videoRecording);
    }
}

TEST (OptionsBindingTakes, TransparencyDuringAVideoTakeStaysOffInSettingAndPanel)
{
    FakeBackEnds fakes;
    WindowedEditor w;
    w.attachAndSettle();
    w.processor().prepareToPlay (48000.0, 256);
    ASSERT_TRUE (w.editor().window.startVideoTake());
    auto& panel = w.editor().options.panel;
    panel.onTransparentBackgroundChange (true);
    EXPECT_FALSE (w.processor().settings.canvasTransparent);
    EXPECT_FALSE (panel.getMirrors().transparentBackground);
    // Support is still reported, so it is the running take that turns the request down and not a
    // system without transparency.
    EXPECT_TRUE (panel.getMirrors().transparencySupported);
    w.processor().takes.stopVideoTake();
}
