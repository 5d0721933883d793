#pragma once
#include "tests/FileFaults.h"
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

/** A plug-in's editor on an empty library (nothing seeded), which opens the built-in arrangement,
    with the parts that the layout tests reach, on a temporary data folder. */
class EditorOnNoLayouts : public ::testing::Test
{
protected:
    EditorOnNoLayouts()
    {
        ensureLogging();
        useNoLayouts();
        activePresetPath().deleteFile();
        harness = std::make_unique<EditorHarness> (testsupport::plugin);
    }

    AudioPluginAudioProcessorEditor& editor() { return *harness->editor; }
    WidgetCanvas& canvas() { return *editor().getCanvas(); }
    PromptDialog& prompt() { return editor().overlays.promptDialog; }
    Toast& toast() { return editor().overlays.recordOverlay.getToast(); }

    /** Answers the shown prompt with the text, as typed and confirmed. */
    void answer (const juce::String& text)
    {
        ASSERT_TRUE (prompt().isVisible());
        prompt().textField.setText (text, false);
        prompt().confirm();
    }

    /** Every file of the data folder with its text, but the log. */
    static std::map<juce::String, juce::String> dataFiles() { return filefaults::snapshotFiles (getDataFolder(), "Sonolume.log"); }

    std::unique_ptr<EditorHarness> harness;
};
