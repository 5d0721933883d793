#include "canvas/WindowShowing.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

// A component shows while it and its parents are visible and its window is on the desktop and not
// minimised; the window system is asked whether the window is minimised at most once a quarter
// second per window, so that a tick of the editor asks it nothing.
namespace
{
struct Windows
{
    Windows()
    {
        testsupport::prepareDisplayForWindows();
        for (auto* window : { &first, &second })
        {
            window->setBounds (0, 0, 200, 100);
            window->addToDesktop (0);
            window->setVisible (true);
        }
        first.addAndMakeVisible (inFirst);
        second.addAndMakeVisible (inSecond);
        showing.now = [this] { return time; };
        showing.isMinimised = [this] (const juce::ComponentPeer& peer)
        {
            ++questions;
            return &peer == first.getPeer() && firstMinimised;
        };
    }

    juce::Component first, second, inFirst, inSecond;
    WindowShowing showing;
    juce::uint32 time = 1000;
    int questions = 0;
    bool firstMinimised = false;
};
} // namespace

TEST (WindowShowing, AsksWhetherAWindowIsMinimisedOnceAQuarterSecondPerWindow)
{
    Windows windows;
    struct Row
    {
        juce::uint32 time;
        bool firstMinimised;
        bool firstShows, secondShows;
        int questions;   // in all so far
    };
    constexpr auto kept = WindowShowing::keptFor;
    const Row rows[] {
        { 1000, false, true, true, 2 },
        { 1000 + kept - 1, true, true, true, 2 },    // still the old answer
        { 1000 + kept, true, false, true, 4 },        // both asked again
        { 1000 + kept + 16, false, false, true, 4 },
        { 1000 + 2 * kept, false, true, true, 6 },
    };
    for (const auto& row : rows)
    {
        windows.time = row.time;
        windows.firstMinimised = row.firstMinimised;
        for (int tick = 0; tick < 3; ++tick)
        {
            EXPECT_EQ (windows.showing.shows (windows.inFirst), row.firstShows) << "at " << row.time;
            EXPECT_EQ (windows.showing.shows (windows.inSecond), row.secondShows) << "at " << row.time;
        }
        EXPECT_EQ (windows.questions, row.questions) << "at " << row.time;
    }
}

TEST (WindowShowing, AHiddenComponentOrAWindowOffTheDesktopDoesNotShowWithoutAsking)
{
    Windows windows;
    windows.inFirst.setVisible (false);
    EXPECT_FALSE (windows.showing.shows (windows.inFirst));
    windows.inFirst.setVisible (true);
    windows.first.setVisible (false);
    EXPECT_FALSE (windows.showing.shows (windows.inFirst)) << "its window hidden";
    windows.first.setVisible (true);
    windows.first.removeFromDesktop();
    EXPECT_FALSE (windows.showing.shows (windows.inFirst)) << "off the desktop";
    EXPECT_EQ (windows.questions, 0);

    // a window that comes back gets a new peer, which is asked anew
    windows.first.addToDesktop (0);
    EXPECT_TRUE (windows.showing.shows (windows.inFirst));
    EXPECT_EQ (windows.questions, 1);
}
