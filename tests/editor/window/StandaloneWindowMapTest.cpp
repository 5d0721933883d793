// X11's declarations, for the watch over the window's maps (this file compiles alone).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
// Before X11's macros, which name some of its words.
#include <gtest/gtest.h>

#include "tests/canvas/window/MapWatch.h"
#include "tests/editor/WindowedEditor.h"

// A window manager places a new window by what it finds as the window is mapped, and may take a
// place given before that too. JUCE's wrapper makes its window on the desktop at 128 x 128, then
// puts the editor in, which sizes it, centres it and widens its border before it shows it: each
// of those reached the native window that was then mapped. The window goes on the desktop once
// whole: the native window it shows in is placed only where and as large as it opens.
TEST (StandaloneWindowMap, TheWindowIsPlacedAndMappedOnlyWhereAndAsLargeAsItOpens)
{
    const MapWatch watch;
    WindowedEditor w;
    w.window.setContentNonOwned (w.harness.editor.get(), true);
    w.window.centreWithSize (w.window.getWidth(), w.window.getHeight());
    w.window.setResizable (true, false);
    w.window.setVisible (true);
    testsupport::runMessageLoop (100);

    ASSERT_NE (w.window.getPeer(), nullptr);
    const auto shown = (::Window) (juce::pointer_sized_uint) w.window.getPeer()->getNativeHandle();
    EXPECT_FALSE (watch.mapsOf ("Sonolume").empty());

    for (const auto& step : watch.historyOf ("Sonolume"))
    {
        if (step.window == shown)
        {
            EXPECT_EQ (step.bounds.toString(), w.window.getScreenBounds().toString()) << (step.mapped ? "mapped" : "placed");
        }
    }
}
