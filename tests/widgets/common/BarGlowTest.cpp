/*
 * Paints the bar glow into images and compares them pixel by pixel: with the glow painter's
 * result, with areas that must stay dark, and with its own result under a clip. One helper
 * prepares the image, background and scale for each drawing, so two images of the same bar differ
 * only in what was drawn. The tests share the app-wide glow setting, which each one sets before it
 * draws and puts back to its default at the end.
 */
#include "canvas/kit/glow/GlowSetting.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/common/BarGlow.h"

#include <gtest/gtest.h>

// The bar glow against what the glow painter draws for the same filled bar (a rounded rectangle
// over the widget, faded over 0.35 of the radius): the same light in every pixel to within the
// rounding of its steps.
namespace
{
// Sizes, bar, corner and radius are in widget units; only the scale turns them into pixels.
struct Bar
{
    int width, height;
    juce::Rectangle<float> bar;
    float corner, radius, scale, glowAmount;
    juce::Colour colour, background;
};

juce::Image painted (const Bar& c, const std::function<void (juce::Graphics&)>& paint)
{
    // The image has a whole number of pixels per unit while the transform keeps the exact scale.
    // At 1.5 the image is made at twice the size, and the drawing fills three quarters of it each
    // way.
    const auto scale = juce::roundToInt (c.scale);
    juce::Image image (juce::Image::ARGB, c.width * scale, c.height * scale, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), c.background);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (c.scale));
    paint (g);
    return image;
}

juce::Image byThePainter (const Bar& c)
{
    return painted (c, [&c] (juce::Graphics& g)
    {
        GlowPainter glow;
        glow.setStyle (5);
        // The painter takes the fade as whole units: a radius of 82.5 gives 0.35 * 82.5 = 28.875,
        // passed as 29.
        glow.setArea ({ c.width, c.height }, (int) std::lround (0.35 * (double) c.radius));
        juce::Path outline;
        outline.addRoundedRectangle (c.bar, c.corner);
        drawGlowFill (glow, g, outline, c.colour, c.radius, 1.0f);
    });
}
} // namespace

TEST (BarGlow, LightsWhatTheGlowPainterLightsAroundAFilledBar)
{
    const juce::Colour red (0xFFFF5B5B), blue (0xFF40C0FF), well (0xFF0A0A0C), light (0xFFEDEDEF);
    // The bars have fractional edges and lie on dark, light and transparent backgrounds, so partly
    // covered pixels and the blend are compared in each case.
    const Bar bars[] {
        { 183, 323, { 5.0f, 133.3f, 82.5f, 181.7f }, 1.0f, 82.5f, 1.0f, 1.0f, red, well },               // a VU bar
        { 183, 323, { 95.5f, 40.0f, 82.5f, 275.0f }, 1.0f, 82.5f, 1.0f, 2.0f, red, juce::Colours::transparentBlack },
        { 275, 242, { 10.0f, 150.0f, 150.4f, 75.0f }, 2.0f, 75.0f, 1.0f, 1.0f, blue, light },          // the loudness bar
        { 367, 323, { 180.0f, 306.0f, 40.3f, 8.0f }, 2.0f, 8.0f, 1.0f, 1.0f, red, well },               // the correlation bar
        { 367, 323, { 150.0f, 306.0f, 30.0f, 8.0f }, 2.0f, 8.0f, 2.0f, 0.6f, blue, light },
        { 300, 200, { 20.2f, 60.7f, 120.0f, 100.0f }, 2.0f, 100.0f, 2.0f, 1.0f, red, well },           // at twice the pixels
        { 300, 200, { 20.2f, 60.7f, 120.0f, 100.0f }, 2.0f, 100.0f, 1.5f, 1.0f, red, well },           // off whole pixels
        { 960, 540, { 5.0f, 250.3f, 475.5f, 280.7f }, 1.0f, 475.5f, 1.0f, 1.0f, red, well },          // wide: reduced masks
    };
    for (const auto& c : bars)
    {
        // Set before either image is painted, so both sides are drawn with the same amount.
        appGlowSetting() = { true, c.glowAmount };
        BarGlow glow;
        const auto mine = painted (c, [&] (juce::Graphics& g) { glow.draw (g, { c.width, c.height }, c.bar, c.corner, c.colour, c.radius); });
        EXPECT_LE (widgettest::largestDifference (byThePainter (c), mine), 3) << c.bar.toString() << " in " << c.width << " x " << c.height << " at scale "
                                                                  << c.scale << ", glow " << c.glowAmount;
    }
    // The checks above are EXPECTs, which do not leave the test when they fail, so this reset is
    // still reached. An ASSERT could leave the setting changed for later tests.
    appGlowSetting() = {};
}

TEST (BarGlow, LeavesOutWhatIsCoveredAndDrawsNothingWithoutGlowOrBar)
{
    appGlowSetting() = { true, 1.0f };
    const Bar c { 200, 200, { 50.0f, 50.0f, 100.0f, 100.0f }, 1.0f, 100.0f, 1.0f, 1.0f, juce::Colours::red, juce::Colours::transparentBlack };
    // Lies 10 units inside the bar on all sides, so light here could only come from ignoring the
    // covered area.
    const auto covered = juce::Rectangle<int> (60, 60, 80, 80);

    BarGlow glow;
    const auto shown = painted (c, [&] (juce::Graphics& g) { glow.draw (g, { c.width, c.height }, c.bar, c.corner, c.colour, c.radius, covered); });
    EXPECT_EQ (widgettest::countPixels (shown, covered, [] (juce::Colour p) { return p.getAlpha() > 0; }), 0) << "the covered square";
    // Guards against passing by drawing nothing: of the 8000 pixels in the top 40 rows, more than
    // 1000 must be lit.
    EXPECT_GT (widgettest::countPixels (shown, { 0, 0, 200, 40 }, [] (juce::Colour p) { return p.getAlpha() > 0; }), 200 * 5) << "above the bar";

    const auto empty = painted (c, [&] (juce::Graphics& g) { glow.draw (g, { c.width, c.height }, { 50.0f, 50.0f, 0.0f, 100.0f }, 1.0f, c.colour, c.radius); });
    EXPECT_EQ (widgettest::countPixels (empty, empty.getBounds(), [] (juce::Colour p) { return p.getAlpha() > 0; }), 0) << "a bar of no width";

    // The amount stays at 1, so only the switch can be what stops the drawing.
    appGlowSetting() = { false, 1.0f };
    const auto off = painted (c, [&] (juce::Graphics& g) { glow.draw (g, { c.width, c.height }, c.bar, c.corner, c.colour, c.radius); });
    EXPECT_EQ (widgettest::countPixels (off, off.getBounds(), [] (juce::Colour p) { return p.getAlpha() > 0; }), 0) << "glow off";
    appGlowSetting() = {};
}

TEST (BarGlow, UnderAClipOfSeveralPartsLightsEachPixelAsItWouldUnclipped)
{
    // The glow is made row by row as the blit blends it: under a clip of parts with a hole (bands
    // of rows that different parts cross), each shown pixel is the unclipped glow's, and nothing
    // lands outside the clip; off whole pixels as well.
    appGlowSetting() = { true, 1.0f };
    const Bar c { 183, 323, { 5.0f, 133.3f, 82.5f, 181.7f }, 1.0f, 82.5f, 1.0f, 1.0f, juce::Colours::red, juce::Colours::transparentBlack };
    // Rows 100 to 249 are shown only left of 60 and from 120 on, which leaves a hole between them
    // that cuts through the bar and its light. The last part starts at 30 and ends at 130, so the
    // edges shift again at row 250.
    juce::RectangleList<int> clip;
    clip.add ({ 0, 0, 183, 100 });
    clip.add ({ 0, 100, 60, 150 });
    clip.add ({ 120, 100, 63, 150 });
    clip.add ({ 30, 250, 100, 73 });

    const auto inClip = [&clip] (float x, float y)
    {
        for (const auto& part : clip)
            if (part.toFloat().contains (x, y))
                return true;
        return false;
    };

    for (const auto scale : { 1.0f, 2.0f, 1.5f })
    {
        auto bar = c;
        bar.scale = scale;
        // Two separate objects, so the clipped drawing cannot reuse anything the unclipped one has
        // prepared.
        BarGlow whole, clipped;
        const auto unclipped = painted (bar, [&] (juce::Graphics& g) { whole.draw (g, { c.width, c.height }, c.bar, c.corner, c.colour, c.radius); });
        const auto underClip = painted (bar, [&] (juce::Graphics& g)
        {
            // The clip is set after the scale transform, so its parts are in widget units like the
            // bar.
            g.reduceClipRegion (clip);
            clipped.draw (g, { c.width, c.height }, c.bar, c.corner, c.colour, c.radius);
        });

        int shownAlike = 0, shownOther = 0, outside = 0;
        for (int y = 0; y < underClip.getHeight(); ++y)
            for (int x = 0; x < underClip.getWidth(); ++x)
            {
                // The pixel's centre is divided by the scale to get back to widget units, where
                // the clip is defined.
                const auto inside = inClip (((float) x + 0.5f) / scale, ((float) y + 0.5f) / scale);
                const auto a = unclipped.getPixelAt (x, y), b = underClip.getPixelAt (x, y);
                // pixels the clip's edges cut off whole pixels are left out of the count
                const auto onEdge = ! juce::approximatelyEqual (scale, std::round (scale))
                                    && inClip (((float) x - 0.5f) / scale, ((float) y - 0.5f) / scale)
                                           != inClip (((float) x + 1.5f) / scale, ((float) y + 1.5f) / scale);
                // At scale 1.5 the right edge, 183, falls at pixel 274.5, in the middle of a
                // pixel. The points one pixel up and left and one pixel down and right of that
                // pixel's centre lie on different sides of the clip, which marks it for skipping.
                // Whole scales have no such pixels and skip nothing.
                if (onEdge)
                    continue;
                if (! inside)
                    outside += b.getAlpha() > 0 ? 1 : 0;
                else if (a == b)
                    ++shownAlike;
                else
                    ++shownOther;
            }
        EXPECT_EQ (outside, 0) << "at scale " << scale;
        EXPECT_EQ (shownOther, 0) << "at scale " << scale;
        // Makes sure the loop really compared pixels; with none inside the clip, the two zero
        // counts would pass by themselves.
        EXPECT_GT (shownAlike, 1000) << "at scale " << scale;
    }
    appGlowSetting() = {};
}
