/*
 * Checks layered, blurred shadows of paths by reading single pixels of the images they are drawn
 * into. With radius 0 the edges are sharp, so offset, spread, stroke, layer order and scale can be
 * checked to the pixel, while blurred cases are held to ranges or to a computed Gaussian. Other
 * tests watch what a shadow keeps between draws: its masks have to survive changes that do not
 * affect them, and moving the shape or the clip must not change the result. The last test compares
 * a picture blended at reduced resolution with one built layer by layer at full size.
 */
#include "canvas/kit/glow/DropShadow.h"
#include "canvas/kit/glow/PictureUpscale.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A 40 px square at (40, 40) whose shadow is drawn into a 120 px transparent image.
const juce::Rectangle<float> squareArea { 40.0f, 40.0f, 40.0f, 40.0f };

juce::Path squarePath (juce::Point<float> shift = {})
{
    juce::Path path;
    path.addRectangle (squareArea + shift);
    return path;
}

// Takes the shadow by reference, so the masks it makes stay with the caller's object and a second
// call can meet them again. Without a stroke the path is filled.
juce::Image renderShadow (DropShadow& shadow, const juce::Path& path, const juce::PathStrokeType* stroke = nullptr)
{
    auto image = canvastest::blankImage (120, 120);
    juce::Graphics g (image);
    if (stroke != nullptr)
        shadow.render (g, path, *stroke);
    else
        shadow.render (g, path);
    return image;
}

using canvastest::alphaAt;
} // namespace

TEST (DropShadow, BlursTheShapeByItsRadius)
{
    // Along the row through the centre; the square's left edge is at x = 40.
    struct Case { int radius; int x; int low; int high; };
    // The deviation is half the radius. For radius 8 it is 4 px, and the pixel at x = 40 has its
    // centre 0.5 px inside the edge, which gives about 55 % cover or an alpha near 140. The ranges
    // leave room for a blur that only approximates the Gaussian.
    const Case cases[] = {
        { 0, 39, 0, 0 },
        { 0, 40, 255, 255 },
        { 0, 79, 255, 255 },
        { 0, 80, 0, 0 },
        { 8, 40, 115, 160 },  // about half at the edge
        { 8, 39, 100, 140 },
        { 8, 48, 235, 255 },  // two deviations inside: nearly full
        { 8, 32, 0, 15 },     // two deviations outside: nearly empty
        { 8, 20, 0, 0 },
        { 16, 40, 110, 150 },
        { 16, 24, 0, 20 },
        { 16, 30, 15, 60 },
    };
    for (const auto& c : cases)
    {
        DropShadow shadow { { juce::Colours::black, c.radius, {}, 0 } };
        const auto image = renderShadow (shadow, squarePath());
        const auto alpha = alphaAt (image, c.x, 60);
        EXPECT_GE (alpha, c.low) << "radius " << c.radius << " at x " << c.x;
        EXPECT_LE (alpha, c.high) << "radius " << c.radius << " at x " << c.x;
        EXPECT_EQ (image.getPixelAt (60, 60).withAlpha (1.0f), juce::Colour (0xFF000000));
    }
}

TEST (DropShadow, LayersAddTheirOffsetAndSpread)
{
    struct Case { const char* what; ShadowLayer layer; int x; int y; int expected; };
    // Each pair of points straddles an edge of the changed square. The offset (5, 3) moves it to x
    // 45 to 84 and y 43 to 82, so (45, 43) is its first pixel. A spread of 4 widens it to 36 to 83
    // on both axes, and -4 narrows it to 44 to 75.
    const Case cases[] = {
        { "offset moves the shadow", { juce::Colours::black, 0, { 5, 3 }, 0 }, 44, 60, 0 },
        { "offset moves the shadow", { juce::Colours::black, 0, { 5, 3 }, 0 }, 45, 43, 255 },
        { "offset moves the shadow", { juce::Colours::black, 0, { 5, 3 }, 0 }, 60, 42, 0 },
        { "spread grows the shape", { juce::Colours::black, 0, {}, 4 }, 36, 60, 255 },
        { "spread grows the shape", { juce::Colours::black, 0, {}, 4 }, 35, 60, 0 },
        { "a negative spread shrinks it", { juce::Colours::black, 0, {}, -4 }, 43, 60, 0 },
        { "a negative spread shrinks it", { juce::Colours::black, 0, {}, -4 }, 44, 60, 255 },
        { "the colour's alpha holds", { juce::Colour (0x80000000), 0, {}, 0 }, 60, 60, 128 },
    };
    for (const auto& c : cases)
    {
        DropShadow shadow { c.layer };
        EXPECT_NEAR (alphaAt (renderShadow (shadow, squarePath()), c.x, c.y), c.expected, 1) << c.what << " at " << c.x << ", " << c.y;
    }
}

TEST (DropShadow, AStrokedPathCastsTheShadowOfItsOutline)
{
    DropShadow shadow { { juce::Colours::black, 0, {}, 0 } };
    // The stroke is centred on the outline, so at the left edge it covers x 38 to 41: 40 is solid
    // and 37 lies just outside.
    const juce::PathStrokeType stroke (4.0f);
    const auto image = renderShadow (shadow, squarePath(), &stroke);
    EXPECT_EQ (alphaAt (image, 40, 60), 255);
    EXPECT_EQ (alphaAt (image, 37, 60), 0);
    EXPECT_EQ (alphaAt (image, 60, 60), 0) << "the inside stays clear";
}

TEST (DropShadow, ComposesLayersInOrder)
{
    // The red layer covers x 40 to 79 and the blue one, moved by 20, covers 60 to 99. At x = 70
    // both are present and the opaque blue wins, so a later layer is drawn over an earlier one.
    DropShadow shadow { { juce::Colour (0x80FF0000), 0, {}, 0 }, { juce::Colour (0xFF0000FF), 0, { 20, 0 }, 0 } };
    const auto image = renderShadow (shadow, squarePath());
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (50, 60), juce::Colour (0x80FF0000), 3));
    EXPECT_EQ (image.getPixelAt (70, 60), juce::Colour (0xFF0000FF));
    EXPECT_EQ (image.getPixelAt (95, 60), juce::Colour (0xFF0000FF));
}

TEST (DropShadow, KeepsEachMaskUntilItsRadiusSpreadOrShapeChanges)
{
    DropShadow shadow { { juce::Colours::black, 6, {}, 0 }, { juce::Colours::black, 2, {}, 0 } };
    // Masks are made by the first render, not when the shadow is built.
    EXPECT_FALSE (shadow.hasCachedMask (0));
    renderShadow (shadow, squarePath());
    EXPECT_TRUE (shadow.hasCachedMask (0));
    EXPECT_TRUE (shadow.hasCachedMask (1));

    shadow.setColour (0, juce::Colours::red);
    shadow.setOffset (0, { 3, 3 });
    shadow.setRadius (1, 2);
    EXPECT_TRUE (shadow.hasCachedMask (0)) << "colour and offset are applied when drawing";
    EXPECT_TRUE (shadow.hasCachedMask (1)) << "an unchanged radius keeps the mask";

    // Each call changes a different layer, which shows that a new radius and a new spread each
    // drop the mask of the layer concerned.
    shadow.setRadius (0, 8);
    shadow.setSpread (1, 2);
    EXPECT_FALSE (shadow.hasCachedMask (0));
    EXPECT_FALSE (shadow.hasCachedMask (1));

}

TEST (DropShadow, AShapeMovedByWholePixelsCastsTheSameShadowMoved)
{
    DropShadow shadow { { juce::Colour (0xC0102030), 6, { 2, 1 }, 1 }, { juce::Colours::black, 2, {}, 0 } };
    const auto first = renderShadow (shadow, squarePath());
    // Drawn with the same object, so whatever it kept from the first picture has to be placed
    // anew. A shift by whole pixels leaves the cover of each pixel as it was, which is why the
    // colours can be compared exactly.
    const auto moved = renderShadow (shadow, squarePath ({ 7.0f, -5.0f }));
    for (const auto& [x, y] : { std::pair { 30, 30 }, std::pair { 41, 44 }, std::pair { 60, 60 }, std::pair { 85, 70 }, std::pair { 90, 88 } })
        EXPECT_EQ (moved.getPixelAt (x + 7, y - 5), first.getPixelAt (x, y)) << x << ", " << y;
}

TEST (DropShadow, SkipsTransparentLayersAndEmptyPaths)
{
    DropShadow shadow { { juce::Colours::transparentBlack, 4, {}, 0 } };
    EXPECT_EQ (alphaAt (renderShadow (shadow, squarePath()), 60, 60), 0);
    EXPECT_FALSE (shadow.hasCachedMask (0));

    // With an opaque colour the layer is no longer skipped, so now the empty path alone has to
    // keep the image clear.
    shadow.setColour (0, juce::Colours::black);
    EXPECT_EQ (alphaAt (renderShadow (shadow, juce::Path()), 60, 60), 0);
}

TEST (DropShadow, RendersAtThePhysicalScale)
{
    DropShadow shadow { { juce::Colours::black, 0, { 2, 0 }, 0 } };
    auto image = canvastest::blankImage (240, 240);
    {
        juce::Graphics g (image);
        // The square with its offset spans x 42 to 82 in logical units, which is 84 to 164 in
        // physical pixels with the right end exclusive.
        g.addTransform (juce::AffineTransform::scale (2.0f));
        shadow.render (g, squarePath());
    }
    EXPECT_EQ (alphaAt (image, 83, 120), 0);
    EXPECT_EQ (alphaAt (image, 84, 120), 255) << "offset 2 px at scale 2 is 4 physical pixels";
    EXPECT_EQ (alphaAt (image, 163, 120), 255);
    EXPECT_EQ (alphaAt (image, 164, 120), 0);
}

TEST (DropShadow, AWideBlurStaysCloseToItsGaussian)
{
    // A 200 px square blurred by radii beyond the full-resolution limit, checked against the
    // exact Gaussian (deviation half the radius) of the square's coverage, row and column alike.
    const juce::Rectangle<float> area { 100.0f, 100.0f, 200.0f, 200.0f };
    juce::Path path;
    path.addRectangle (area);
    // The share of a Gaussian centred on 0 that falls between two distances, as the difference of
    // two cumulative values. The erfc form is the standard way to write that cumulative value.
    const auto coverage = [] (double from, double to, double sigma)
    {
        const auto phi = [sigma] (double v) { return 0.5 * std::erfc (-v / (sigma * std::sqrt (2.0))); };
        return phi (to) - phi (from);
    };

    for (const int radius : { 48, 96, 160 })
    {
        DropShadow shadow { { juce::Colours::black, radius, {}, 0 } };
        auto image = canvastest::blankImage (400, 400);
        {
            juce::Graphics g (image);
            shadow.render (g, path);
        }
        const auto sigma = 0.5 * radius;
        const auto expected = [&] (int x, int y)
        {
            const auto px = x + 0.5, py = y + 0.5;
            // A Gaussian blur of a rectangle splits into one factor for each axis. For radius 96
            // the deviation is 48, and at (200, 200) each factor is about 0.963, so even there the
            // alpha is near 236 and not 255.
            return 255.0 * coverage (area.getX() - px, area.getRight() - px, sigma) * coverage (area.getY() - py, area.getBottom() - py, sigma);
        };
        // The odd step makes the samples alternate between even and odd pixels, so with a
        // reduction by 2, for example, both halves of a reduced pixel get checked.
        for (int i = 0; i < 400; i += 9)
        {
            EXPECT_NEAR (alphaAt (image, i, 200), expected (i, 200), 5.0) << "radius " << radius << " at x " << i;
            EXPECT_NEAR (alphaAt (image, 150, i), expected (150, i), 5.0) << "radius " << radius << " at y " << i;
        }
    }
}

TEST (DropShadow, UnderAClipDrawsWhatTheWholeShadowShowsThere)
{
    // Only what the clip shows is made, yet those pixels are the whole shadow's, for a narrow and
    // a wide blur, at scale 1 and 1.5, and again once the clip moves to parts not made before.
    juce::Path path;
    path.addRoundedRectangle (60.0f, 50.0f, 120.0f, 80.0f, 8.0f);
    const juce::Rectangle<int> clips[] = { { 20, 20, 50, 40 }, { 150, 100, 90, 80 }, { 0, 0, 240, 200 }, { 100, 150, 30, 30 } };

    for (const int radius : { 10, 80 })
        for (const float scale : { 1.0f, 1.5f })
        {
            // The clip is set after the scale and so is given in logical units. An empty optional
            // leaves the whole image open, which yields the reference.
            const auto render = [&] (DropShadow& shadow, std::optional<juce::Rectangle<int>> clip)
            {
                auto image = canvastest::blankImage (juce::roundToInt (240 * scale), juce::roundToInt (200 * scale));
                juce::Graphics g (image);
                g.addTransform (juce::AffineTransform::scale (scale));
                if (clip.has_value())
                    g.reduceClipRegion (*clip);
                shadow.render (g, path);
                return image;
            };
            const ShadowLayer layers[] = { { juce::Colour (0x80203040), radius, { 3, 4 }, 2 }, { juce::Colour (0xC0000000), radius / 2, {}, 0 } };
            DropShadow whole { layers[0], layers[1] };
            const auto expected = render (whole, std::nullopt);

            // One object goes through all the clips in turn, so parts made for one clip have to
            // join up with those made for the next. The reference comes from an object of its own
            // and cannot lend it any masks.
            DropShadow clipped { layers[0], layers[1] };
            for (const auto& clip : clips)
            {
                const auto actual = render (clipped, clip);
                // The clips have even coordinates, so at scale 1.5 they still end on whole pixels:
                // { 20, 20, 50, 40 } becomes { 30, 30, 75, 60 }. An odd coordinate would end on
                // half a pixel, where the exact comparison could fail.
                const auto shown = (clip.toFloat() * scale).getSmallestIntegerContainer();
                int differing = 0, outside = 0;
                for (int y = 0; y < actual.getHeight(); ++y)
                    for (int x = 0; x < actual.getWidth(); ++x)
                    {
                        if (shown.contains (x, y))
                            differing += actual.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
                        else
                            outside += actual.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
                    }
                EXPECT_EQ (differing, 0) << "radius " << radius << ", scale " << scale << ", clip " << clip.toString();
                EXPECT_EQ (outside, 0) << "radius " << radius << ", scale " << scale << ", clip " << clip.toString();
            }
        }
}

TEST (DropShadow, LayersAllWideEnoughAreBlendedAtTheirFinestReductionAndScaledUpCloseToLayerByLayer)
{
    // three glow-like layers whose blurs all run at reduced resolutions: blended at the finest of
    // them and scaled up once, they must stay within 3 steps of each layer scaled up on its own
    juce::Path path;
    path.addRoundedRectangle (150.0f, 120.0f, 260.0f, 140.0f, 12.0f);
    DropShadow shadow { { juce::Colour (0x3D3DA5FF), 126, {}, 0 }, { juce::Colour (0x7A3DA5FF), 76, {}, 0 }, { juce::Colour (0xE53DA5FF), 36, {}, 0 } };
    const juce::Rectangle<int> clip { 0, 0, 560, 400 };

    // The last argument allows a reduced picture. With false the result has one image pixel for
    // each physical pixel, as the next checks require before it serves as the reference.
    const auto layerByLayer = shadow.getPicture (path, std::nullopt, 1.0f, clip, false);
    ASSERT_TRUE (layerByLayer.image.isValid());
    ASSERT_EQ (layerByLayer.reduction, 1);
    // A juce::Image is a handle to shared pixels, so a real copy is needed to keep the reference
    // intact should the next call on the same shadow draw into that image again.
    const auto full = layerByLayer.image.createCopy();

    const auto reduced = shadow.getPicture (path, std::nullopt, 1.0f, clip, true);
    ASSERT_TRUE (reduced.image.isValid());
    EXPECT_EQ (reduced.reduction, 2) << "the finest of the layers' reductions";

    auto scaledUp = canvastest::blankImage (full.getWidth(), full.getHeight());
    {
        juce::Image::BitmapData target (scaledUp, juce::Image::BitmapData::writeOnly);
        // The two pictures need not start at the same point. The difference of their corners tells
        // the upscale where the reduced one lies within the full one.
        const auto origin = (reduced.area.getPosition() - layerByLayer.area.getPosition()).roundToInt();
        PictureUpscale::upscaleInto (reduced.image, reduced.reduction, origin, target, scaledUp.getBounds());
    }
    // premultiplied, as the picture is drawn: channel by channel
    const juce::Image::BitmapData a (scaledUp, juce::Image::BitmapData::readOnly), b (full, juce::Image::BitmapData::readOnly);
    // Raw bytes are compared because getPixelAt undoes the premultiplication, which magnifies
    // small differences where the alpha is low: at alpha 10, one step would turn into about 25.
    int apart = 0;
    for (int y = 0; y < full.getHeight(); ++y)
        for (int x = 0; x < full.getWidth(); ++x)
            for (int channel = 0; channel < 4; ++channel)
                apart += std::abs ((int) a.getPixelPointer (x, y)[channel] - (int) b.getPixelPointer (x, y)[channel]) > 3 ? 1 : 0;
    EXPECT_EQ (apart, 0);
}
