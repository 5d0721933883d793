#include "canvas/WidgetPopOut.h"
#include "canvas/window/WorkArea.h"
#include "tests/TestSupport.h"
#include "tests/canvas/window/OwnDisplay.h"

using namespace owndisplay;

namespace
{
// The display's one screen (OwnDisplay).
const juce::Rectangle<int> screen (0, 0, 1280, 800);

juce::String text (std::optional<juce::Rectangle<int>> area)
{
    return area ? area->toString() : juce::String ("none");
}
} // namespace

// twm says no work area; here the root window's properties are written as a window manager with a
// panel writes them, one rectangle of four cardinals for each desktop.
TEST (WorkArea, IsTheScreenWithinTheWindowManagersWorkAreaOfTheCurrentDesktop)
{
    if (! runsScenarioHere())
        return;

    struct Case { const char* what; const char* workAreas; const char* currentDesktop; juce::Rectangle<int> expected; };
    const Case cases[] {
        { "no window manager's", "", "", screen },
        { "a bottom panel's strip left out", "0, 0, 1280, 760", "", { 0, 0, 1280, 760 } },
        { "the current desktop's", "0, 0, 1280, 760, 0, 40, 1280, 760", "1", { 0, 40, 1280, 760 } },
        { "the first desktop's", "0, 0, 1280, 760, 0, 40, 1280, 760", "0", { 0, 0, 1280, 760 } },
        { "a left panel's strip left out", "64, 0, 1216, 800", "0", { 64, 0, 1216, 800 } },
        { "over more than the screen", "0, 0, 3000, 3000", "0", screen },
        { "past the screen's edge", "1000, 100, 500, 500", "0", { 1000, 100, 280, 500 } },
        { "a current desktop past the list", "0, 0, 1280, 760", "3", screen },
        { "beside the screen", "2000, 0, 400, 400", "0", screen },
        { "less than a rectangle", "0, 0, 1280", "0", screen },
        { "empty", "0, 0, 0, 0", "0", screen },
    };

    juce::Component window;
    window.setBounds (200, 150, 300, 200);
    window.addToDesktop (0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeDesktop (c.workAreas, c.currentDesktop);
        EXPECT_EQ (text (findWorkArea (nullptr)), c.expected.toString());
        EXPECT_EQ (text (findWorkArea (&window)), c.expected.toString()) << "the window's screen";
    }
}

// A pop-out window as large as a widget asks is held to most of the work area, and centred on it.
TEST (WorkArea, APopOutWindowOpensWithinTheWorkArea)
{
    if (! runsScenarioHere())
        return;

    writeDesktop ("0, 0, 1280, 700", "0");
    juce::Component widget;
    WidgetPopOut popOut ("Key", widget, 5000, 5000);
    // 92 % x 85 % of 1280 x 700, centred on it.
    EXPECT_EQ (popOut.getBounds().toString(), "51 52 1178 595");
    EXPECT_EQ (popOut.holder.getBounds(), popOut.getLocalBounds());
}
