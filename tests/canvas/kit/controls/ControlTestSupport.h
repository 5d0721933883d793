#pragma once
#include "canvas/kit/look/EmbeddedFonts.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/TestSupport.h"

// Mouse gestures and the look for the tests of controls: the kit's, the music controls, the editor's bars.
namespace controltest
{
/** A mouse event at `at` for a gesture that started at `down`. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<int> at, juce::Point<int> down,
                                    juce::ModifierKeys mods = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, down.toFloat(), now, clicks, at != down };
}

/** A press and release at one point. */
inline void click (juce::Component& component, juce::Point<int> at)
{
    component.mouseDown (mouseEvent (component, at, at));
    component.mouseUp (mouseEvent (component, at, at));
}

/** A press at `from`, a drag by (dx, dy) and the release there. */
inline void drag (juce::Component& component, juce::Point<int> from, int dx, int dy, juce::ModifierKeys mods = {})
{
    const auto to = from.translated (dx, dy);
    component.mouseDown (mouseEvent (component, from, from, mods));
    component.mouseDrag (mouseEvent (component, to, from, mods));
    component.mouseUp (mouseEvent (component, to, from, mods));
}

inline void wheel (juce::Component& component, juce::Point<int> at, float deltaY, juce::ModifierKeys mods = {})
{
    component.mouseWheelMove (mouseEvent (component, at, at, mods), { 0.0f, deltaY, false, false, false });
}

/** The look the pictures and pixel tests use: the theme, the default accent, the embedded fonts. */
inline void useTheme (int mode)
{
    canvastest::resetLook();
    ensureEmbeddedFontsLoaded();
    applyTheme (mode, juce::Colour (0xFFFF5B5B));
}

inline const char* themeName (int mode) { return mode == 0 ? "dark" : "light"; }
} // namespace controltest
