/*
 * Checks video takes and background transparency through the options panel of an editor that sits
 * in a real window. The tests call the panel's callbacks or start a take directly, then compare
 * the processor's settings and the fake recorder's counts with the mirrors, the panel's copy of
 * that state. Where the editor has to notice a change by itself, the test ticks the harness before
 * it reads the mirrors.
 */
#include "tests/editor/WindowedEditor.h"
#include "tests/processor/TakesTestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>

// The options panel in a real window: its video controls with the fake video recorder, and the
// transparency the heartbeat puts into effect.

TEST (OptionsBindingTakes, TheVideoRecordButtonStartsAndStopsATakeOnlyInTheStandaloneProgram)
{
    // Shared by both blocks, so its count of starts runs on from the standalone editor to the
    // plug-in.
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
        // Still 1 from the first block; a start by the plug-in would make it 2.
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
    // The running take is what makes the switch below refused, so the test can't go on without it.
    ASSERT_TRUE (w.editor().window.startVideoTake());
    auto& panel = w.editor().options.panel;
    panel.onTransparentBackgroundChange (true);
    EXPECT_FALSE (w.processor().settings.canvasTransparent);
    EXPECT_FALSE (panel.getMirrors().transparentBackground);
    // A refusal during a take is not the same as missing support, so the panel still reports
    // transparency as supported.
    EXPECT_TRUE (panel.getMirrors().transparencySupported);
    w.processor().takes.stopVideoTake();
}

TEST (OptionsBindingTakes, TheHeartbeatShowsThePanelTheTransparencyItApplied)
{
    WindowedEditor w;
    w.attachAndSettle();
    auto& panel = w.editor().options.panel;
    w.processor().settings.canvasTransparent = true;
    w.harness.tick();
    EXPECT_TRUE (w.editor().window.isTransparencyApplied());
    EXPECT_TRUE (panel.getMirrors().transparentBackground);
    EXPECT_TRUE (panel.getMirrors().transparencySupported);

    w.processor().settings.canvasTransparent = false;
    w.harness.tick();
    EXPECT_FALSE (panel.getMirrors().transparentBackground);
}

TEST (OptionsBindingTakes, TheSourceRowsLockWhileAVideoTakeRunsAndUnlockAfterIt)
{
    FakeBackEnds fakes;
    WindowedEditor w;
    w.attachAndSettle();
    w.processor().prepareToPlay (48000.0, 256);
    auto& options = w.editor().options;
    options.refreshAudioSources();
    const auto locked = [&]
    {
        const auto& rows = options.panel.getMirrors().audioSources;
        // std::all_of is true for an empty list, so the row count is checked first. A wrong count
        // also makes this false, which is why the end of the test checks the size again.
        return rows.size() == 3u && std::all_of (rows.begin(), rows.end(), [] (const auto& row) { return row.locked; });
    };
    ASSERT_FALSE (locked());
    ASSERT_TRUE (w.editor().window.startVideoTake());
    w.harness.tick();
    EXPECT_TRUE (locked());
    w.processor().takes.stopVideoTake();
    w.harness.tick();
    EXPECT_FALSE (locked());
    EXPECT_EQ (options.panel.getMirrors().audioSources.size(), 3u);
}
