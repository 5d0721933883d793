#include "editor/window/SharedWindowLookAndFeel.h"
#include "engine/support/Log.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

// The look that every window of the program shares goes as JUCE shuts down: what it makes on first
// use, such as the folder and file icons of the rows in JUCE's file chooser, is gone before JUCE's
// leak detector counts at exit.
namespace
{
int leakReportsAfterTheIcons (bool drawIcons)
{
    return testsupport::leakReportsAtExit ([drawIcons]
    {
        ensureLogging();
        auto& look = sharedWindowLookAndFeel();
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        if (drawIcons)
        {
            // as the chooser's list draws a folder's row and a file's
            juce::Image row (juce::Image::ARGB, 200, 20, true);
            juce::Graphics g (row);
            look.getDefaultFolderImage()->drawWithin (g, { 0.0f, 0.0f, 20.0f, 20.0f }, juce::RectanglePlacement::centred, 1.0f);
            look.getDefaultDocumentFileImage()->drawWithin (g, { 20.0f, 0.0f, 20.0f, 20.0f }, juce::RectanglePlacement::centred, 1.0f);
        }
    });
}
} // namespace

TEST (SharedWindowLookLeaks, TheChoosersIconsThatTheSharedLookMadeAreNotReportedAtExit)
{
    EXPECT_EQ (leakReportsAfterTheIcons (false), 0);
    EXPECT_EQ (leakReportsAfterTheIcons (true), 0);
}
