/*
 * These tests change the size of a plain component and ask after each change whether it counts as
 * the user's own resize. The first size is merely recorded, and in the standalone program later
 * ones count once tracking has been armed and no resize by the program is in progress. A plug-in
 * is settled from the start. What was taken before affects the next answer, so the order of the
 * steps matters. The last test covers how a layout's saved size is corrected before it is applied.
 */
#include "editor/window/ContentSizing.h"
#include "tests/LogWatch.h"
#include "tests/processor/MakeProcessor.h"

#include <gtest/gtest.h>
#include <optional>

// The editor's size as the window sees it, with a plain component for the editor and no window.

namespace
{
using testsupport::standalone;
using testsupport::plugin;

// The processor and the component come before the sizing object, which is built on references to
// both and must be destroyed before them.
struct Sizing
{
    explicit Sizing (juce::AudioProcessor::WrapperType wrapper)
        : processor (testsupport::makeProcessor (wrapper)), sizing (*processor, editor)
    {
        editor.setSize (1100, 740);
    }

    std::unique_ptr<AudioPluginAudioProcessor> processor;
    juce::Component editor;
    ContentSizing sizing;
};
} // namespace

TEST (ContentSizing, AResizeCountsOnlyOnceSettledAndNotWhileTheProgramMovesTheWindow)
{
    struct Step { const char* what; juce::Point<int> size; std::function<void (ContentSizing&)> before; bool counts; const char* logged; };
    const auto nothing = [] (ContentSizing&) {};
    // The steps share one object. A missing function marks the step that runs while tracking is
    // suspended. The first size and an unchanged one are passed over without a log line, whereas a
    // real change that is turned down leaves one with the reason.
    const Step steps[] = {
        { "the first size", { 1100, 740 }, nothing, false, nullptr },
        { "the same size", { 1100, 740 }, nothing, false, nullptr },
        { "before the window settles", { 1000, 700 }, nothing, false, "Resize NOT persisted (1000x700): settled=0 suppressed=0." },
        { "once settled", { 900, 700 }, [] (ContentSizing& s) { s.armResizeTracking(); }, true, nullptr },
        { "while suspended", { 800, 600 }, nullptr, false, "Resize NOT persisted (800x600): settled=1 suppressed=1." },
        { "after", { 820, 600 }, nothing, true, nullptr },
    };

    Sizing s (standalone);
    for (const auto& step : steps)
    {
        const LogWatch log;
        auto taken = false;
        if (step.before == nullptr)
        {
            // Tracking stays suspended for as long as this object lives, so the size has to be
            // taken inside the block. After it, the next step counts again without being armed
            // anew.
            const auto notTheUsers = s.sizing.suspendResizeTracking();
            s.editor.setSize (step.size.x, step.size.y);
            taken = s.sizing.takeResize();
        }
        else
        {
            step.before (s.sizing);
            s.editor.setSize (step.size.x, step.size.y);
            taken = s.sizing.takeResize();
        }
        EXPECT_EQ (taken, step.counts) << step.what;
        EXPECT_EQ (log.newLinesStartingWith ("Resize NOT persisted"),
                   step.logged != nullptr ? juce::StringArray (step.logged) : juce::StringArray()) << step.what;
    }
}

// A window manager that acts on the program's request after reading the window's geometry again
// (twm, on a loaded machine) resizes the window back to the size before it and then to the size
// asked for: neither is the user's, or the layout would take the size fitted to a small screen.
// Once the size asked for is back, or the window has another size, the answers are over.
TEST (ContentSizing, TheWindowManagersLateAnswersToTheProgramsResizeAreNotTheUsers)
{
    struct Step { const char* what; juce::Point<int> size; bool byTheProgram, counts; };
    const juce::Point<int> before { 1100, 740 }, asked { 1000, 700 };
    // The size before, 1100 x 740, is turned down only while an answer is still expected. Once
    // 1000 x 700 has come back, the same size counts as the user's. Any other size, such as 900 x
    // 650, ends the waiting too, so both sizes count from then on.
    const Step steps[] = {
        { "the program's resize", asked, true, false },
        { "the size before, answered late", before, false, false },
        { "the size asked for, answered late", asked, false, false },
        { "the size before, once the size asked for is back", before, false, true },
        { "the program's resize again", asked, true, false },
        { "the user's", { 900, 650 }, false, true },
        { "the size before, now the user's", before, false, true },
        { "the program's resize again", asked, true, false },
        { "a size the window manager chose", { 980, 690 }, false, true },
        { "the size asked for, after another", asked, false, true },
    };

    Sizing s (standalone);
    // Uses up the first size, which is recorded and never counted, so that the steps start from a
    // known 1100 x 740.
    s.sizing.takeResize();
    s.sizing.armResizeTracking();
    for (const auto& step : steps)
    {
        const LogWatch log;
        auto taken = false;
        {
            // Holds the guard for the program's own steps and nothing for the others, while both
            // kinds run through the same lines. It is built in place and ends with the block,
            // after the size has been taken.
            const auto notTheUsers = step.byTheProgram ? std::optional<ContentSizing::ProgramResize> (std::in_place, s.sizing) : std::nullopt;
            s.editor.setSize (step.size.x, step.size.y);
            taken = s.sizing.takeResize();
        }
        EXPECT_EQ (taken, step.counts) << step.what;
        const auto answered = log.newLinesStartingWith ("Resize NOT persisted").joinIntoString ("\n").contains ("the window manager answering");
        // The program's own resize is turned down as well, but for another reason, so this wording
        // is expected just for the late answers.
        EXPECT_EQ (answered, ! step.byTheProgram && ! step.counts) << step.what;
    }
}

TEST (ContentSizing, ThePlugInsSizeIsTheHostsFromTheStart)
{
    Sizing s (plugin);
    // Tracking is not armed here, unlike in the standalone tests, and the second size still
    // counts.
    EXPECT_TRUE (s.sizing.isSettled());
    EXPECT_EQ (s.sizing.findStandaloneWindow(), nullptr);
    EXPECT_EQ (s.sizing.getTitleBarHeight(), 0);
    EXPECT_FALSE (s.sizing.takeResize()) << "the first size is only recorded";
    s.editor.setSize (900, 600);
    EXPECT_TRUE (s.sizing.takeResize());

    s.sizing.setContentSize (700, 500, true);
    EXPECT_EQ (s.editor.getBounds(), juce::Rectangle<int> (0, 0, 700, 500)) << "without a window the editor takes the size";
}

TEST (ContentSizing, ALayoutSizeOnTheMinimumFloorOpensAtTheOpeningSizeInstead)
{
    struct Case { int width, height; double ratio; juce::Point<int> opened; bool corrected; };
    // A size with a side on the floor is raised to at least 1100 x 740. A larger side is kept, so
    // 460 x 800 opens at 1100 x 800. With a locked ratio of 2.0 the width follows from the height:
    // 740 x 2 is 1480. A size of 0 x 0 passes through uncorrected.
    const Case cases[] = {
        { 1000, 600, 0.0, { 1000, 600 }, false },
        { 460, 300, 0.0, { 1100, 740 }, true },
        { 460, 800, 0.0, { 1100, 800 }, true },
        { 466, 300, 2.0, { 1480, 740 }, true },
        { 0, 0, 0.0, { 0, 0 }, false },
    };

    for (const auto& c : cases)
    {
        Sizing s (plugin);
        EXPECT_EQ (s.sizing.restoreLayoutWindowSize (c.width, c.height, c.ratio, false), c.corrected) << c.width << "x" << c.height;
        EXPECT_EQ (s.sizing.getRestoredSize(), c.opened) << c.width << "x" << c.height;
        // Restoring only stores the size, so the component still has the width the fixture gave
        // it.
        EXPECT_EQ (s.editor.getWidth(), 1100) << "nothing applied yet";
    }
}
