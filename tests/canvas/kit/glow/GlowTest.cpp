/*
 * Checks the glow of paths, from the setting that switches and scales it to the pixels it leaves.
 * A painter turns colour, radius, strength and style into three shadow layers, and either draws
 * them directly or, once it has an area, confines them to it and fades them at its edges. A
 * separate function builds a glow from five plain strokes instead. The expected values come from
 * small models worked out here, such as layered transparency and a smoothstep, or from a slower
 * route to the same picture. The glow setting is shared state, so each test starts from a reset
 * look.
 */
#include "canvas/kit/glow/GlowPainter.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class Glow : public ::testing::Test
{
protected:
    // Several tests write to the app's setting and do not put it back, so without this their
    // amounts would reach the tests that follow.
    void SetUp() override { canvastest::resetLook(); }
};

using canvastest::alphaAt;

juce::Path square (float x, float y, float side)
{
    juce::Path path;
    path.addRectangle (x, y, side, side);
    return path;
}
} // namespace

TEST_F (Glow, TheOverrideReplacesTheAppSettingWhileActive)
{
    appGlowSetting() = { true, 0.7f };
    EXPECT_TRUE (isGlowEnabled());
    EXPECT_FLOAT_EQ (currentGlowAmount(), 0.7f);

    beginGlowOverride (false, 0.3f);
    EXPECT_FALSE (isGlowEnabled());
    EXPECT_FLOAT_EQ (currentGlowAmount(), 0.3f);
    {
        // Opened while another override is active. When it goes out of scope the outer override
        // has to return, not the app's setting, so ending an override must restore what was there
        // before it.
        const ScopedGlowOverride inner (true, 2.0f);
        EXPECT_TRUE (isGlowEnabled());
        EXPECT_FLOAT_EQ (currentGlowAmount(), 2.0f);
    }
    EXPECT_FALSE (isGlowEnabled());
    EXPECT_FLOAT_EQ (currentGlowAmount(), 0.3f);

    endGlowOverride();
    EXPECT_TRUE (isGlowEnabled());
    EXPECT_FLOAT_EQ (currentGlowAmount(), 0.7f);
}

TEST_F (Glow, LayersTakeTheirRadiiAndAlphasFromTheStyle)
{
    struct Case { int style; float radius; float amount; float strength; int radii[3]; float alphas[3]; };
    // The amount scales both radii and alphas, the strength just the alphas: the second row has
    // half the strength of the first and half its alphas, yet its radii follow the doubled radius.
    // A radius is rounded to a whole number and then taken down to an even one, so 25 gives 24 and
    // 15 gives 14, with 1 as the least.
    const Case cases[] = {
        { 0, 10.0f, 1.0f, 1.0f, { 12, 8, 4 }, { 0.24f, 0.48f, 0.9f } },  // 12.5 -> 12, 7.5 -> 8, 3.5 -> 4
        { 0, 20.0f, 1.0f, 0.5f, { 24, 14, 6 }, { 0.12f, 0.24f, 0.45f } }, // 15 and 7 are halved and doubled
        { 5, 10.0f, 1.0f, 1.0f, { 2, 2, 1 }, { 0.22f, 0.42f, 0.8f } },   // 1.8 rounds to 2, 0.8 falls below
        { 2, 40.0f, 0.5f, 1.0f, { 10, 6, 2 }, { 0.09f, 0.2f, 0.425f } },
        { 9, 20.0f, 1.0f, 1.0f, { 12, 8, 4 }, { 0.2f, 0.42f, 0.88f } },  // unknown style: default row
        { 1, 10.0f, 0.0f, 1.0f, { 1, 1, 1 }, { 0.0f, 0.0f, 0.0f } },     // amount 0: transparent, radius 1
        { 4, 10.0f, 2.0f, 1.0f, { 14, 8, 4 }, { 0.44f, 0.88f, 1.0f } },  // alpha clamped to 1
    };
    for (const auto& c : cases)
    {
        appGlowSetting().amount = c.amount;
        GlowPainter painter;
        painter.setStyle (c.style);
        painter.configure (juce::Colour (0xFF20C0FF), c.radius, c.strength);

        const auto& shadow = painter.getShadow();
        ASSERT_EQ (shadow.getNumLayers(), 3);
        for (int i = 0; i < 3; ++i)
        {
            const auto& layer = shadow.getLayer (i);
            EXPECT_EQ (layer.radius, c.radii[i]) << "style " << c.style << " radius " << c.radius << " layer " << i + 1;
            // The layer holds its alpha as a whole number from 0 to 255, so it may be half a step
            // off; the extra 0.01 covers float error.
            EXPECT_NEAR (layer.colour.getAlpha(), c.alphas[i] * 255.0f, 0.51f) << "style " << c.style << " layer " << i + 1;
            EXPECT_EQ (layer.colour.withAlpha (1.0f), juce::Colour (0xFF20C0FF));
            EXPECT_EQ (layer.offset, juce::Point<int>());
            EXPECT_EQ (layer.spread, 0);
        }
    }
}

TEST_F (Glow, StrokePassesAreFiveTranslucentStrokesFromSixTimesTheWidth)
{
    // A horizontal line of width 20 at y = 70: the passes reach 60, 46, 34, 24 and 17 px from it.
    juce::Path path;
    path.startNewSubPath (20.0f, 70.0f);
    path.lineTo (180.0f, 70.0f);

    auto image = canvastest::blankImage (200, 140);
    {
        juce::Graphics g (image);
        strokeGlowPasses (g, path, juce::Colours::white, 20.0f, 1.0f);
    }

    const float passAlphas[] = { 0.04f, 0.06f, 0.085f, 0.115f, 0.15f };
    // Computes the alpha after the first passes, widest first, by multiplying what each leaves
    // uncovered. Each alpha is rounded to a byte first, as in the colour itself. For two passes
    // that is 10 and 15 of 255, so 245/255 times 240/255 stays clear, about 0.904, and the result
    // is about 24.
    const auto coverOf = [&] (int passes)
    {
        float remaining = 1.0f;
        for (int i = 0; i < passes; ++i)
            remaining *= 1.0f - (float) juce::roundToInt (passAlphas[i] * 255.0f) / 255.0f;
        return (1.0f - remaining) * 255.0f;
    };

    struct Case { int distance; int passes; };
    // The distances come in pairs on either side of where a pass ends: 16 is the last pixel within
    // the narrowest pass, which reaches 17 px, and 17 is the first beyond it. Row 70 + d and row
    // 69 - d lie equally far from the line at y = 70.
    for (const auto& c : { Case { 0, 5 }, Case { 16, 5 }, Case { 17, 4 }, Case { 23, 4 }, Case { 24, 3 }, Case { 33, 3 },
                           Case { 34, 2 }, Case { 45, 2 }, Case { 46, 1 }, Case { 59, 1 }, Case { 60, 0 }, Case { 69, 0 } })
    {
        EXPECT_NEAR (alphaAt (image, 100, 70 + c.distance), coverOf (c.passes), 2.0f) << "below, " << c.distance << " px";
        EXPECT_NEAR (alphaAt (image, 100, 69 - c.distance), coverOf (c.passes), 2.0f) << "above, " << c.distance << " px";
    }
    // The path ends at x = 180, and rounded or square ends would carry the wide passes well past
    // this pixel.
    EXPECT_EQ (alphaAt (image, 185, 70), 0) << "butt ends stop at the path's end";
}

TEST_F (Glow, StrokePassesFollowTheAmountAndTheSwitch)
{
    juce::Path path;
    path.startNewSubPath (0.0f, 10.0f);
    path.lineTo (40.0f, 10.0f);

    // Draws afresh on each call, so the result follows the setting in force at that moment.
    const auto centreAlpha = [&]
    {
        auto image = canvastest::blankImage (40, 20);
        juce::Graphics g (image);
        strokeGlowPasses (g, path, juce::Colours::white, 1.0f, 1.0f);
        return alphaAt (image, 20, 10);
    };

    const auto full = centreAlpha();
    EXPECT_GT (full, 0);
    appGlowSetting().amount = 0.5f;
    EXPECT_LT (centreAlpha(), full);

    const ScopedGlowOverride off (false, 1.0f);
    EXPECT_EQ (centreAlpha(), 0);
}

TEST_F (Glow, FadingMultipliesTheBorderBySmoothstep)
{
    auto image = canvastest::blankImage (60, 40, juce::Colours::white);
    GlowPainter::fadeEdges (image, 10);

    struct Case { int x, y, expected; };
    // The alpha is multiplied by k / 256, where k is 1 plus the whole part of 255 times the
    // smoothstep of t, the distance from the edge over the fade width. At t = 0.5 that is 255 *
    // 128 / 256, cut to 127. At the edge k = 1 leaves less than one step, hence 0. The rows at 59
    // and 39 show that the far edges are treated alike.
    const Case cases[] = {
        { 0, 20, 0 },      // k = 1 at the edge
        { 5, 20, 127 },    // t = 0.5: k = 1 + 127
        { 30, 2, 26 },     // t = 0.2: s = 0.104, k = 1 + 26
        { 59, 20, 0 },
        { 30, 39, 0 },
        { 10, 20, 255 },   // from the fade width on, unchanged
        { 30, 20, 255 },
        { 49, 29, 255 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (image.getPixelAt (c.x, c.y).getAlpha(), c.expected) << c.x << ", " << c.y;
}

TEST_F (Glow, TheFadeNeverPassesHalfTheImage)
{
    auto image = canvastest::blankImage (9, 30, juce::Colours::white);
    GlowPainter::fadeEdges (image, 100);
    EXPECT_EQ (image.getPixelAt (0, 15).getAlpha(), 0);
    // With the fade held to 4 px this is t = 0.75, whose smoothstep is 0.84375, so k = 216 and 255
    // * 216 / 256 gives 215.
    EXPECT_EQ (image.getPixelAt (3, 15).getAlpha(), 215);
    EXPECT_EQ (image.getPixelAt (4, 15).getAlpha(), 255) << "the fade stops at half the width, 4 px";
}

TEST_F (Glow, APainterGlowsAroundThePathAndFadesAtItsAreasEdges)
{
    // At scale 2 everything lands at twice the coordinates, rendered at the physical resolution.
    for (const float scale : { 1.0f, 2.0f })
    {
        const auto render = [&] (juce::Rectangle<int> area, int fade)
        {
            GlowPainter painter;
            painter.setArea (area, fade);
            auto image = canvastest::blankImage (juce::roundToInt (120 * scale), juce::roundToInt (120 * scale));
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            drawGlowFill (painter, g, square (40.0f, 40.0f, 40.0f), juce::Colours::white, 20.0f, 1.0f);
            return image;
        };
        const auto at = [&] (const juce::Image& image, int x, int y) { return (int) alphaAt (image, (int) (x * scale), (int) (y * scale)); };

        const auto direct = render ({}, 0);
        EXPECT_GT (at (direct, 60, 60), 200) << "the core covers the shape, scale " << scale;
        EXPECT_GT (at (direct, 60, 30), 10) << "the halo reaches 10 px beyond it, scale " << scale;
        EXPECT_EQ (at (direct, 60, 2), 0) << scale;

        // The area spans 30 to 90 and its fade ends 8 px further in, so the centre keeps its
        // alpha, y = 34 is dimmed and y = 28 is cut off. The unbounded glow still shows at y = 28,
        // which proves that the area and not the glow's reach clears it.
        const auto faded = render ({ 30, 30, 60, 60 }, 8);
        EXPECT_NEAR (at (faded, 60, 60), at (direct, 60, 60), 1) << "unchanged inside the fade, scale " << scale;
        EXPECT_EQ (at (faded, 60, 30), 0) << "the area's edge is faded out, scale " << scale;
        EXPECT_LT (at (faded, 60, 34), at (direct, 60, 34)) << scale;
        EXPECT_EQ (at (faded, 60, 28), 0) << "nothing outside the area, scale " << scale;
        EXPECT_GT (at (direct, 60, 28), 0) << scale;
    }
}

TEST_F (Glow, APainterWithAnAreaDrawsWhatTheWholeFadedImageWould)
{
    // The painter clears, fades and draws only what its shadow touched; frame after frame its
    // picture must be that of the whole image, cleared, drawn, faded and drawn over the canvas.
    struct Frame { const char* what; juce::Path path; bool stroked; juce::Colour colour; float radius; };
    const auto wave = []
    {
        juce::Path path;
        path.startNewSubPath (20.0f, 120.0f);
        for (float x = 20.0f; x <= 180.0f; x += 4.0f)
            path.lineTo (x, 100.0f + 30.0f * std::sin (x * 0.07f));
        return path;
    }();
    // The order is part of the test. A small shape after a large one, or after one that draws
    // nothing inside the area, would show leftovers from earlier frames, and the dimmed stroke
    // changes the colour while the path stays the same.
    const Frame frames[] = {
        { "large", square (30.0f, 30.0f, 140.0f), false, juce::Colours::white, 20.0f },
        { "small, after the large one", square (90.0f, 90.0f, 12.0f), false, juce::Colours::white, 20.0f },
        { "at the area's edge", square (4.0f, 100.0f, 30.0f), false, juce::Colour (0xFF3DA5FF), 16.0f },
        { "partly outside the area", square (170.0f, -20.0f, 60.0f), false, juce::Colour (0xFF3DA5FF), 16.0f },
        { "a stroke", wave, true, juce::Colour (0xFFFF5B5B), 12.0f },
        { "the same stroke dimmed", wave, true, juce::Colour (0xFF802D2D), 12.0f },
        { "wholly outside the area", square (400.0f, 400.0f, 20.0f), false, juce::Colours::white, 20.0f },
        { "small again", square (60.0f, 140.0f, 10.0f), false, juce::Colours::white, 8.0f },
    };
    // At scales 1, 1.5 and 2 the position, size and fade all come to whole pixels, for example 15,
    // 300 by 270 and 18 at 1.5, so rounding adds no difference between the two routes.
    const juce::Rectangle<int> area { 10, 10, 200, 180 };
    constexpr int fade = 12;

    for (const float scale : { 1.0f, 2.0f, 1.5f })
    {
        const auto canvasFor = [&]
        {
            auto image = canvastest::blankImage (juce::roundToInt (230 * scale), juce::roundToInt (210 * scale), juce::Colour (0xFF202024));
            return image;
        };

        // Kept for all the frames of a scale, unlike the painter of the expected picture, which is
        // new each time and has nothing to reuse.
        GlowPainter painter;
        painter.setArea (area, fade);
        for (const auto& frame : frames)
        {
            auto actual = canvasFor();
            {
                juce::Graphics g (actual);
                g.addTransform (juce::AffineTransform::scale (scale));
                painter.configure (frame.colour, frame.radius, 1.0f);
                painter.draw (g, frame.path, frame.stroked ? std::optional (juce::PathStrokeType (3.0f)) : std::nullopt);
            }

            auto expected = canvasFor();
            {
                GlowPainter direct;
                direct.configure (frame.colour, frame.radius, 1.0f);
                auto whole = canvastest::blankImage (juce::roundToInt ((float) area.getWidth() * scale), juce::roundToInt ((float) area.getHeight() * scale));
                {
                    juce::Graphics ig (whole);
                    // Moves the area's corner to the origin first and scales afterwards. In the
                    // other order the shift would be in physical pixels and too short at scale 2.
                    ig.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (scale));
                    direct.draw (ig, frame.path, frame.stroked ? std::optional (juce::PathStrokeType (3.0f)) : std::nullopt);
                }
                // The fade works on image pixels, so its logical width has to be scaled as well.
                GlowPainter::fadeEdges (whole, juce::roundToInt ((float) fade * scale));
                juce::Graphics g (expected);
                g.addTransform (juce::AffineTransform::scale (scale));
                // The shrinking undoes the scale already set on the context, so each pixel of the
                // image lands on exactly one canvas pixel. Any resampling here would spoil the
                // comparison, which allows no difference at all.
                g.drawImageTransformed (whole, juce::AffineTransform::scale (1.0f / scale).translated (area.getPosition().toFloat()));
            }

            int differing = 0;
            for (int y = 0; y < actual.getHeight(); ++y)
                for (int x = 0; x < actual.getWidth(); ++x)
                    differing += actual.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
            EXPECT_EQ (differing, 0) << frame.what << ", scale " << scale;
        }
    }
}

TEST_F (Glow, NothingGlowsWhenSwitchedOffOrEmpty)
{
    struct Case { const char* what; bool enabled; juce::Path path; float radius; float strength; };
    // Each row has a single reason for staying dark, with the other values fit to glow. The pixel
    // read is the centre of the square, where a glow would be strong, so a faint remainder would
    // not go unnoticed.
    const Case cases[] = {
        { "glow off", false, square (10, 10, 20), 6.0f, 1.0f },
        { "empty path", true, juce::Path(), 6.0f, 1.0f },
        { "radius 0", true, square (10, 10, 20), 0.0f, 1.0f },
        { "strength 0", true, square (10, 10, 20), 6.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        const ScopedGlowOverride glow (c.enabled, 1.0f);
        GlowPainter painter;
        auto image = canvastest::blankImage (40, 40);
        juce::Graphics g (image);
        drawGlowFill (painter, g, c.path, juce::Colours::white, c.radius, c.strength);
        EXPECT_EQ (alphaAt (image, 20, 20), 0) << c.what;
    }
}
