#include "engine/support/Log.h"
#include "tests/editor/EditorHarness.h"
#include "tests/processor/MakeProcessor.h"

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

// Run in a child process by leakReportsAtExit.
void closeTheEditor (int widgetsToPopOut)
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
}

int leakReportsAtExit (int widgetsToPopOut)
{
    return testsupport::leakReportsAtExit ([widgetsToPopOut] { closeTheEditor (widgetsToPopOut); });
}
} // namespace

TEST (EditorPopOut, ClosingTheEditorWithWidgetsPoppedOutLeavesNoWindowAndNoLeak)
{
    const auto withoutPopOuts = leakReportsAtExit (0);
    EXPECT_EQ (leakReportsAtExit (2), withoutPopOuts);
}
