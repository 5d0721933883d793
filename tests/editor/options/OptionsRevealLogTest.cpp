#include "engine/support/Log.h"
#include "tests/AwaitMessages.h"
#include "tests/ProcessFootprint.h"
#include "tests/StandInOpener.h"
#include "tests/canvas/kit/controls/ControlTestSupport.h"
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

// "Reveal log" in the program's Options, clicked with the desktop's opener stood in on the search
// path, and with none there.

namespace
{
class OptionsRevealLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startFromScratch();
        ensureLogging();
        harness = std::make_unique<EditorHarness> (testsupport::standalone);
        harness->editor->options.showOptions();
    }

    void TearDown() override
    {
        harness->editor->options.closeOptions();
        harness.reset();
    }

    void clickRevealLog()
    {
        controltest::click (harness->editor->options.panel.getFooter().revealLog, { 20, 15 });
        testsupport::runMessageLoop (10);
    }

    std::unique_ptr<EditorHarness> harness;
};

/** Whether a child of this process still runs an opener or the shell that starts one. */
bool anOpenerRuns()
{
    // An entry ending in " Z" is a zombie: it has exited already, so it does not count as running
    // and is left to the comparison of defunct children.
    for (const auto& child : testsupport::childProcesses())
        if ((child.startsWith ("sh ") || child.startsWith ("xdg-open ")) && ! child.endsWith (" Z"))
            return true;
    return false;
}
} // namespace

TEST_F (OptionsRevealLog, FiveClicksOpenTheLogsFolderFiveTimesAndLeaveNoChildProcessBehind)
{
    const testsupport::StandInOpener opener;
    const testsupport::SearchPath searchPath (opener.folder);
    // Taken before the clicks, so that zombies left by earlier tests in this process are not
    // counted against this one.
    const auto defunctBefore = testsupport::defunctChildren();

    for (int click = 0; click < 5; ++click)
        clickRevealLog();
    ASSERT_TRUE (testsupport::await ([&opener] { return opener.calls().size() == 5; }));
    for (const auto& call : opener.calls())
        EXPECT_EQ (call, getLogFile().getParentDirectory().getFullPathName() + "\n");

    // The list of defunct children is final only once no opener runs, as one still running could
    // turn into a zombie after the comparison.
    ASSERT_TRUE (testsupport::await ([] { return ! anOpenerRuns(); }));
    EXPECT_EQ (testsupport::defunctChildren().joinIntoString (", "), defunctBefore.joinIntoString (", "));
}

TEST_F (OptionsRevealLog, WithoutAnOpenerOnTheSearchPathTheLogSaysSo)
{
    const testsupport::StandInOpener opener;
    // Deleted before the search path is set, so the click finds the folder but no opener in it.
    opener.opener.deleteFile();
    const testsupport::SearchPath searchPath (opener.folder);

    clickRevealLog();
    const auto said = "Desktop: no xdg-open on the search path to open " + getLogFile().getParentDirectory().getFullPathName();
    EXPECT_TRUE (testsupport::readLog().contains (said)) << testsupport::readLog().getLastCharacters (400);
}
