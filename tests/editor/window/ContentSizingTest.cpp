#include "editor/window/ContentSizing.h"
#include "tests/LogWatch.h"
#include "tests/processor/MakeProcessor.h"

#include <gtest/gtest.h>

// The editor's size as the window sees it, with a plain component for the editor and no window.

namespace
{
using testsupport::standalone;
using testsupport::plugin;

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

TEST (ContentSizing, ThePlugInsSizeIsTheHostsFromTheStart)
{
    Sizing s (plugin);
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
        EXPECT_EQ (s.editor.getWidth(), 1100) << "nothing applied yet";
    }
}
