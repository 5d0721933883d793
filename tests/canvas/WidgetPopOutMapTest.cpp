// X11's declarations, for the watch over the window's maps (this file compiles alone).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
// Before X11's macros, which name some of its words.
#include <gtest/gtest.h>

#include "tests/canvas/CanvasFixture.h"
#include "tests/canvas/window/MapWatch.h"

// A window manager places a new window by what it finds as the window is mapped, and may take a
// move asked for after that too late: a pop-out is mapped only as the window it stays, centred at
// its size, not first at 0,0 as its native title bar and its resizing made it anew.
TEST_F (CanvasFixture, APopOutWindowIsMappedOnlyWhereAndAsLargeAsItOpens)
{
    testsupport::prepareDisplayForWindows();
    canvas.setBounds (0, 0, 1200, 800);
    add ("circleOfFifths", 1, 1, 4, 4);
    canvas.layoutFrames();

    const MapWatch watch;
    canvas.popOut (&frame (0));
    auto* window = frame (0).popOutWindow;
    ASSERT_NE (window, nullptr);
    const auto maps = watch.mapsOf ("Circle of Fifths");
    ASSERT_FALSE (maps.empty());
    for (const auto& map : maps)
    {
        EXPECT_EQ (map.window, (::Window) (juce::pointer_sized_uint) window->getPeer()->getNativeHandle());
        EXPECT_EQ (map.bounds.toString(), window->getScreenBounds().toString());
    }
}
