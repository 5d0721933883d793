#include "engine/support/Log.h"
#include "tests/editor/EditorHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Closing the editor while widgets are popped out: the windows go with it, and nothing is left
// for JUCE's leak detector.

namespace
{
int popOutWindows()
{
    int count = 0;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        count += dynamic_cast<WidgetPopOut*> (juce::Desktop::getInstance().getComponent (i)) != nullptr ? 1 : 0;
    return count;
}

int occurrences (const juce::String& text, const juce::String& part)
{
    int found = 0;
    for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + 1, part))
        ++found;
    return found;
}

// Runs in a child process, which then shuts JUCE down and exits, so that JUCE's leak detector
// reports what is left as static objects go.
[[noreturn]] void closeTheEditorThenExit (int widgetsToPopOut)
{
    ensureLogging();
    testsupport::prepareDisplayForWindows();
    {
        auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
        auto editor = std::make_unique<AudioPluginAudioProcessorEditor> (*processor);
        auto& canvas = *editor->getCanvas();
        for (int i = 0; i < widgetsToPopOut; ++i)
            canvas.popOut (canvas.getFrames()[i]);
        if (popOutWindows() != widgetsToPopOut)
            std::exit (3);

        // a close click whose message arrives after the editor has gone
        if (widgetsToPopOut > 0)
            canvas.getFrames()[0]->popOutWindow->closeButtonPressed();
        editor.reset();
        if (popOutWindows() != 0)
            std::exit (4);
        testsupport::runMessageLoop (50);
    }
    juce::shutdownJuce_GUI();
    std::exit (0);
}

int leakReportsAtExit (int widgetsToPopOut)
{
    const auto start = testsupport::readLog().length();
    std::string errorOutput;
    EXPECT_EXIT (closeTheEditorThenExit (widgetsToPopOut), testing::ExitedWithCode (0),
                 testing::Truly ([&] (const std::string& text) { errorOutput = text; return true; }));
    return occurrences (testsupport::readLog().substring (start) + juce::String (errorOutput), "juce_LeakedObjectDetector.h");
}
} // namespace

TEST (EditorPopOut, ClosingTheEditorWithWidgetsPoppedOutLeavesNoWindowAndNoLeak)
{
    const auto withoutPopOuts = leakReportsAtExit (0);
    EXPECT_EQ (leakReportsAtExit (2), withoutPopOuts);
}
