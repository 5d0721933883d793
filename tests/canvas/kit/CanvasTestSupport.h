#pragma once
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Theme.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Helpers shared by the canvas tests, which may run one after another in one process.
namespace canvastest
{
/** Dark theme, the default accent, scale 1, glow on at 1, no chosen font families. */
inline void resetLook()
{
    applyTheme (0, juce::Colour (0xFFFF5B5B));
    uiScale = 1.0f;
    appGlowSetting() = {};
    glowOverride() = {};
    setInterfaceFontFamily ({});
    setNoteFontFamily ({});
}

inline juce::Image blankImage (int width, int height, juce::Colour fill = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), fill);
    return image;
}

/** The component painted over a background, in an image of its size. */
/** The alpha of the image's pixel. */
inline int alphaAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha();
}

inline juce::Image paintComponent (juce::Component& component, juce::Colour background = juce::Colours::transparentBlack)
{
    auto image = blankImage (component.getWidth(), component.getHeight(), background);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

/** The text of those characters, for those no source file should spell. */
inline juce::String textOf (std::initializer_list<juce::juce_wchar> characters)
{
    juce::String text;
    for (const auto c : characters)
        text += juce::String::charToString (c);
    return text;
}

/** Whether two pictures are the same size with the same pixels. */
inline bool samePicture (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** A mouse release at x, y on the component. */
inline juce::MouseEvent mouseUpAt (juce::Component& component, float x, float y)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), { x, y }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, { x, y }, now, 1, false };
}

/** Channels within a tolerance, printed as AARRGGBB when they are not. */
inline ::testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const auto diff = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b); };
    if (diff (actual.getAlpha(), expected.getAlpha()) <= tolerance && diff (actual.getRed(), expected.getRed()) <= tolerance
        && diff (actual.getGreen(), expected.getGreen()) <= tolerance && diff (actual.getBlue(), expected.getBlue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not within " << tolerance << " of "
                                         << expected.toDisplayString (true);
}
} // namespace canvastest
