#include "canvas/kit/glow/GlowSetting.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "canvas/kit/glow/GlowPainter.h"
#include "widgets/common/CurveGlow.h"

#include <gtest/gtest.h>

namespace
{
constexpr int glowWidth = 320, glowHeight = 220;

/** Sparse points on the left, then one a pixel with a jagged edge, as a spectrum's curve has. */
std::vector<juce::Point<float>> jaggedCurve()
{
    std::vector<juce::Point<float>> points;
    for (float x = 10.0f; x < 90.0f; x += 20.0f)
        points.emplace_back (x, 150.0f - x);
    for (int x = 90; x < 300; ++x)
        points.emplace_back ((float) x + 0.3f, 110.0f + 60.0f * std::sin ((float) x / 9.0f) + (x % 2 == 0 ? 18.0f : -18.0f));
    return points;
}

/** The spectrum's curve: quadratic segments through the midpoints, a straight end. */
juce::Path glowPathThrough (const std::vector<juce::Point<float>>& points)
{
    juce::Path path;
    path.startNewSubPath (points.front());
    for (size_t i = 1; i + 1 < points.size(); ++i)
        path.quadraticTo (points[i], (points[i] + points[i + 1]) * 0.5f);
    path.lineTo (points.back());
    return path;
}

juce::Image blank()
{
    return { juce::Image::ARGB, glowWidth, glowHeight, true, juce::SoftwareImageType() };
}

/** How the light of a glow compares with that of a reference picture. */
struct LightComparison
{
    LightComparison (const juce::Image& reference, const juce::Image& glow)
    {
        double referenceLight = 0.0, glowLight = 0.0;
        for (int y = 0; y < glowHeight; ++y)
            for (int x = 0; x < glowWidth; ++x)
            {
                const auto a = reference.getPixelAt (x, y).getAlpha(), b = glow.getPixelAt (x, y).getAlpha();
                referenceLight += a;
                glowLight += b;
                largest = juce::jmax (largest, std::abs (a - b));
                differing += std::abs (a - b) > 24 ? 1 : 0;
            }
        ratio = glowLight / referenceLight;
    }

    double ratio = 0.0;   // total light of the glow over that of the reference
    int largest = 0;      // the largest difference of a pixel's alpha
    int differing = 0;    // pixels whose alpha differs by more than 24
};
} // namespace

TEST (CurveGlow, LightsWhatFiveRoundStrokesOfTheCurveWouldLight)
{
    appGlowSetting() = { true, 1.5f };
    const auto points = jaggedCurve();
    const auto colour = juce::Colour (0xFFFC8961);

    // the five strokes with round joints: the glow has no mitred spikes at the curve's sharp turns
    struct Pass
    {
        float thickness, alpha;
    };
    auto strokes = blank(), glow = blank();
    {
        juce::Graphics g (strokes);
        for (const auto pass : { Pass { 6.0f, 0.04f }, Pass { 4.6f, 0.06f }, Pass { 3.4f, 0.085f }, Pass { 2.4f, 0.115f }, Pass { 1.7f, 0.15f } })
        {
            g.setColour (colour.withAlpha (pass.alpha * 1.5f * 1.2f));
            g.strokePath (glowPathThrough (points), juce::PathStrokeType (pass.thickness * 1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }
    CurveGlow curveGlow;
    curveGlow.traceCurve (points, glowWidth);
    {
        juce::Graphics g (glow);
        curveGlow.draw (g, colour, CurveGlow::strokeRings (1.5f, 1.2f), glowHeight);
    }

    // the same light in total, and no pixel much brighter or darker: only the edges' smoothing differs
    const LightComparison light (strokes, glow);
    EXPECT_NEAR (light.ratio, 1.0, 0.03);
    EXPECT_LE (light.largest, 48);
    EXPECT_LT (light.differing, glowWidth * glowHeight / 100);
    EXPECT_TRUE (widgettest::differingPixels (strokes, glow, { 0, 0, 5, glowHeight }) == 0) << "nothing left of the curve's reach";

    // a second draw of another curve leaves nothing of the first
    CurveGlow moved;
    moved.traceCurve (points, glowWidth);
    auto twice = blank();
    {
        juce::Graphics g (twice);
        moved.draw (g, colour, CurveGlow::strokeRings (1.5f, 1.2f), glowHeight);
        twice.clear (twice.getBounds());
        moved.traceLines ({ { 0.0f, 10.0f }, { 320.0f, 10.0f } }, glowWidth);
        moved.draw (g, colour, CurveGlow::strokeRings (1.5f, 1.2f), glowHeight);
    }
    EXPECT_EQ (widgettest::countPixels (twice, { 0, 30, glowWidth, glowHeight - 30 }, [] (juce::Colour c) { return c.getAlpha() > 0; }), 0);
    EXPECT_GT (widgettest::countPixels (twice, { 0, 0, glowWidth, 20 }, [] (juce::Colour c) { return c.getAlpha() > 0; }), glowWidth * 8);
}

TEST (CurveGlow, EachColumnHoldsTheHeightsTheCurvePassesThrough)
{
    CurveGlow glow;
    glow.traceCurve ({ { 0.5f, 10.0f }, { 2.5f, 30.0f }, { 4.5f, 10.0f } }, 8);
    EXPECT_TRUE (glow.columnRange (7).isEmpty()) << "right of the curve";
    EXPECT_FLOAT_EQ (glow.columnRange (0).getStart(), 10.0f);
    // the first segment runs to the midpoint (3.5, 20) and turns at 23.33 without reaching its control point
    EXPECT_NEAR (glow.columnRange (2).getEnd(), 23.33f, 0.05f);
    EXPECT_FLOAT_EQ (glow.columnRange (4).getStart(), 10.0f);

    appGlowSetting() = { false, 1.0f };
    auto image = blank();
    juce::Graphics g (image);
    glow.draw (g, juce::Colours::white, CurveGlow::strokeRings (1.5f, 1.0f), glowHeight);
    EXPECT_EQ (widgettest::countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() > 0; }), 0) << "glow off";
}

TEST (CurveGlow, AroundATraceLightsWhatAStylesBlurredShadowOfItWouldLight)
{
    appGlowSetting() = { true, 1.0f };
    const auto colour = juce::Colour (0xFF5EC962);
    std::vector<juce::Point<float>> points;
    for (int x = 0; x <= glowWidth; x += 2)
        points.emplace_back ((float) x, 110.0f + 80.0f * std::sin ((float) x / 23.0f) + 12.0f * std::sin ((float) x / 3.1f));
    juce::Path path;
    path.startNewSubPath (points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo (points[i]);

    for (const auto amount : { 0.5f, 1.0f, 2.0f })
    {
        appGlowSetting() = { true, amount };
        GlowPainter painter;
        painter.setStyle (5);
        painter.setArea ({ 0, 0, glowWidth, glowHeight }, 12);
        auto shadow = blank(), glow = blank();
        {
            juce::Graphics g (shadow);
            painter.configure (colour, 30.0f, 1.0f);
            painter.draw (g, path, juce::PathStrokeType (1.5f));
        }
        CurveGlow curveGlow;
        curveGlow.traceLines (points, glowWidth);
        {
            juce::Graphics g (glow);
            curveGlow.draw (g, colour, CurveGlow::shadowRings (painter.getShadow(), 1.5f), glowHeight, 12);
        }

        // as the oscilloscope shows it: the trace over its glow, which hides the glow's core
        for (auto* image : { &shadow, &glow })
        {
            juce::Graphics g (*image);
            g.setColour (colour);
            g.strokePath (path, juce::PathStrokeType (1.5f));
        }
        const LightComparison light (shadow, glow);
        // within a few per cent: columns place a steep trace to within half a pixel across
        EXPECT_NEAR (light.ratio, 1.0, 0.08) << amount;
        EXPECT_LE (light.largest, 64) << amount;
        EXPECT_LT (light.differing, glowWidth * glowHeight / 100) << amount;
    }
}
