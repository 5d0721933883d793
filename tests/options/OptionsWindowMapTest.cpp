// X11's declarations, for the watch over the window's maps (this file compiles alone).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
// Before X11's macros, which name some of its words.
#include <gtest/gtest.h>

#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "options/OptionsWindow.h"
#include "tests/canvas/window/MapWatch.h"
#include "tests/options/OptionsTestSupport.h"

using namespace optionstest;

// A window manager places a new window by what it finds as the window is mapped, and may take a
// move asked for after that too late: the window is mapped only as the one it stays, centred at
// its size. It was mapped first as it was made, twice, as native windows of 128 x 128 at 0,0 that
// its native title bar and its resizing each made anew, and openbox left it at 0,0 at its smallest
// size about once in four opens on a busy machine.
TEST (OptionsWindowMaps, TheWindowIsMappedOnlyWhereAndAsLargeAsItOpens)
{
    testsupport::prepareDisplayForWindows();
    resetLook();
    OndelaLookAndFeel lookAndFeel;
    OptionsPanel panel;
    const MapWatch watch;
    OptionsWindow window (panel, lookAndFeel);
    flushMessages();

    const auto maps = watch.mapsOf ("Options");
    ASSERT_FALSE (maps.empty());
    for (const auto& map : maps)
    {
        EXPECT_EQ (map.window, (::Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle());
        EXPECT_EQ (map.bounds.toString(), window.getScreenBounds().toString());
    }
}
