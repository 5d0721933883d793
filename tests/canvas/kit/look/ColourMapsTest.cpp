/*
 * Checks the colours sampled from the named colour maps, from a free stop list and from brightness
 * scaling against tables of inputs and results. Values between two stops come from mix, which
 * repeats the linear blend, so the tables show the proportion instead of a rounded colour. The
 * accent map takes its stops from the global theme, so the tests that sample it reset the look and
 * apply a theme first.
 */
#include "canvas/kit/look/ColourMaps.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
// The expected colour as an exact mix of two stops.
juce::Colour mix (juce::uint32 from, juce::uint32 to, float proportion)
{
    // Stops can be written without alpha, as in 0xB63679, because the three-channel constructor
    // makes the result opaque. The channels are promoted to int, so a falling one gives a negative
    // difference instead of wrapping.
    const auto a = juce::Colour (from), b = juce::Colour (to);
    const auto channel = [&] (juce::uint8 x, juce::uint8 y) { return (juce::uint8) juce::roundToInt (x + (y - x) * proportion); };
    return juce::Colour (channel (a.getRed(), b.getRed()), channel (a.getGreen(), b.getGreen()), channel (a.getBlue(), b.getBlue()));
}
} // namespace

TEST (ColourMaps, SampleTheirStops)
{
    canvastest::resetLook();
    applyTheme (0, juce::Colour (0xFF3DA5FF));
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Case { int id; float t; juce::Colour expected; };
    // A proportion is relative to its own segment: ice has stops at 0.4 and 0.7, so 0.55 is (0.55
    // - 0.4) / 0.3 = 0.5 of the way. Positions outside 0 to 1 take the nearer end, NaN takes the
    // first stop, and the unknown ids 9 and -1 fall back to the accent map.
    const Case cases[] = {
        { magmaColourMap, 0.0f, juce::Colour (0xFF000004) },
        { magmaColourMap, 0.6f, mix (0xB63679, 0xFC8961, 0.4f) },
        { magmaColourMap, 1.0f, juce::Colour (0xFFFCFDBF) },
        { magmaColourMap, -2.0f, juce::Colour (0xFF000004) },
        { magmaColourMap, 7.0f, juce::Colour (0xFFFCFDBF) },
        { magmaColourMap, nan, juce::Colour (0xFF000004) },
        { viridisColourMap, 0.5f, juce::Colour (0xFF21918C) },
        { viridisColourMap, 0.125f, mix (0x440154, 0x3B528B, 0.5f) },
        { iceColourMap, 0.4f, juce::Colour (0xFF0C286E) },
        { iceColourMap, 0.55f, mix (0x0C286E, 0x208CDC, 0.5f) },
        { iceColourMap, 0.85f, mix (0x208CDC, 0xE0F8FF, 0.5f) },
        { monoColourMap, 0.0f, juce::Colour (0xFF000000) },
        { monoColourMap, 0.25f, mix (0x000000, 0xFFFFFF, 0.25f) },
        { monoColourMap, 1.0f, juce::Colour (0xFFFFFFFF) },
        { neonColourMap, 0.8f, juce::Colour (0xFFF93C48) },
        { neonColourMap, 0.9f, mix (0xF93C48, 0xFF8E3A, 0.5f) },
        { accentColourMap, 0.0f, juce::Colour (0xFF0A0A0C) },
        { accentColourMap, 0.3f, mix (0x0A0A0C, 0x3DA5FF, 0.5f) },
        { accentColourMap, 0.6f, juce::Colour (0xFF3DA5FF) },
        { accentColourMap, 0.8f, mix (0x3DA5FF, 0xFFFFFF, 0.5f) },
        { accentColourMap, nan, juce::Colour (0xFF0A0A0C) },
        { 9, 0.3f, mix (0x0A0A0C, 0x3DA5FF, 0.5f) },
        { -1, 1.0f, juce::Colour (0xFFFFFFFF) },
    };
    for (const auto& c : cases)
        EXPECT_TRUE (canvastest::coloursNear (colourMapColour (c.id, c.t), c.expected, 1)) << "map " << c.id << " at " << c.t;

    EXPECT_EQ (accentMapColour (0.3f), colourMapColour (accentColourMap, 0.3f));
}

TEST (ColourMaps, TheAccentMapFollowsTheTheme)
{
    // In light mode the first stop changes from 0xFF0A0A0C to 0xFFEDEDEF, and the stop at 0.6 is
    // the accent itself.
    canvastest::resetLook();
    applyTheme (1, juce::Colour (0xFF20C060));
    EXPECT_EQ (colourMapColour (accentColourMap, 0.0f), juce::Colour (0xFFEDEDEF));
    EXPECT_EQ (colourMapColour (accentColourMap, 0.6f), juce::Colour (0xFF20C060));
}

TEST (ColourMaps, AreNamedInIdOrder)
{
    EXPECT_EQ (colourMapNames(), juce::StringArray ("Accent", "Magma", "Viridis", "Ice", "Mono", "Neon"));
}

TEST (ColourMaps, GradientsOfAnyStopListEndAtTheirOuterStops)
{
    // Two stops share 0.2, a segment of no width that must not lead to a division by zero. At 0.2
    // the first of them wins, while 0.5 blends from the second: halfway from (100, 100, 100) to
    // (200, 0, 0) is (150, 50, 50).
    constexpr ColourStop stops[] = { { 0.2f, 0, 0, 0 }, { 0.2f, 100, 100, 100 }, { 0.8f, 200, 0, 0 } };
    struct Case { float t; juce::Colour expected; };
    const Case cases[] = {
        { 0.0f, juce::Colour (0, 0, 0) },
        { 0.2f, juce::Colour (0, 0, 0) },
        { 0.5f, juce::Colour (150, 50, 50) },
        { 0.8f, juce::Colour (200, 0, 0) },
        { 1.0f, juce::Colour (200, 0, 0) },
    };
    for (const auto& c : cases)
        EXPECT_TRUE (canvastest::coloursNear (gradientColourAt (stops, 3, c.t), c.expected, 1)) << "at " << c.t;
}

TEST (ColourMaps, BrightnessScalingLiftsDimColoursWithoutChangingTheirHue)
{
    struct Case { juce::Colour colour; float maxGain; float alpha; juce::Colour expected; };
    // One gain applies to all three channels and stops where the brightest reaches 255. With 0x40
    // as the brightest, a limit of 10 becomes 255 / 64, about 3.98, which takes 0x20 to about
    // 0x80. Black has no channel to lift and stays black, and alpha is clamped to 0 to 1.
    const Case cases[] = {
        { juce::Colour (0x40, 0x40, 0x20), 10.0f, 1.0f, juce::Colour (0xFF, 0xFF, 0x80) },
        { juce::Colour (0x40, 0x40, 0x20), 2.0f, 1.0f, juce::Colour (0x80, 0x80, 0x40) },
        { juce::Colour (0xFF, 0x80, 0x00), 4.0f, 0.5f, juce::Colour (0x80FF8000) },
        { juce::Colour (0x00, 0x00, 0x00), 3.0f, 1.5f, juce::Colour (0xFF000000) },
        { juce::Colour (0x10, 0x20, 0x30), 1.0f, -1.0f, juce::Colour (0x00102030) },
    };
    for (const auto& c : cases)
        EXPECT_TRUE (canvastest::coloursNear (scaleColourBrightness (c.colour, c.maxGain, c.alpha), c.expected, 1))
            << c.colour.toDisplayString (true) << " gain " << c.maxGain << " alpha " << c.alpha;
}
