/*
 * Holds the canvas layers' picture caches and pixel blends to plain reference results. The drawing
 * tests paint one scene two ways onto the same opaque background, once as the reference and once
 * through the class under test, and count the pixels that differ; PixelBlend's rows are compared
 * with its own one-pixel blend instead. Counts of paints and of kept pictures show that work was
 * really saved. The tolerance is 0 where both ways must round alike, and a few steps where
 * translucent content is first blended into a picture and then over the canvas.
 */
#include "canvas/kit/layers/ComponentPicture.h"
#include "canvas/kit/layers/IdleLayer.h"
#include "canvas/kit/layers/LayerBlit.h"
#include "canvas/kit/layers/PictureTiles.h"
#include "canvas/kit/layers/PixelBlend.h"
#include "canvas/kit/layers/ScrollingPicture.h"
#include "canvas/kit/layers/SpriteCache.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
/** Translucent and opaque shapes, soft edges and an empty corner: every kind of tile. */
juce::Image testPicture (int width, int height)
{
    auto image = canvastest::blankImage (width, height);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xFF2060C0));
    g.fillRect (0, 0, width / 2, height / 2);
    g.setColour (juce::Colour (0x80FF5B5B));
    g.fillRect (width / 2, 0, width / 2, height / 2);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xC0FFFFFF), 0.0f, juce::Colour (0x1000FF00), (float) height));
    // For a 96 x 70 picture the ellipse spans x 4.5 to 52.5 and y 38.25 to about 61.6: its edges
    // fall between pixels, and the lower right corner stays untouched.
    g.fillEllipse (4.5f, (float) height / 2.0f + 3.25f, (float) width / 2.0f, (float) height / 3.0f);
    return image;
}

// Counts the pixels whose colours are not within the tolerance of each other, so an expected 0
// means that every pixel matches. The size is taken from a; b must be as large for the count to
// cover both.
int pixelsApart (const juce::Image& a, const juce::Image& b, int tolerance)
{
    int apart = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            apart += canvastest::coloursNear (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance) ? 0 : 1;
    return apart;
}

// An opaque canvas with a bright stripe 7 pixels wide, at x 40 to 46 for a width of 120. With two
// colours underneath, a blend that ignores or misplaces what it lies on shows up.
juce::Image background (int width, int height)
{
    auto image = canvastest::blankImage (width, height, juce::Colour (0xFF303038));
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xFFE0C040));
    g.fillRect (width / 3, 0, 7, height);
    return image;
}

/** A component that counts its paints and draws a shape per area it was asked to show. */
struct CountingComponent : public juce::Component
{
    // The count rises on every call, whoever asks: a test that also paints the component directly
    // must include that run in the number it expects.
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.setColour (colour);
        g.fillEllipse (getLocalBounds().toFloat().reduced (3.5f));
    }
    int paints = 0;
    // Translucent, so content painted twice over itself shows in the pixels.
    juce::Colour colour { 0xC0FF8040 };
};
} // namespace

TEST (LayerBlit, BlendsWhatDrawImageTransformedBlendsAtWholePixels)
{
    // Table: where the picture lands, at which scale, under which clip; the blit must match JUCE's
    // own drawing pixel for pixel, with and without the picture's tiles.
    struct Row { const char* what; float scale; juce::Point<float> topLeft; juce::Rectangle<int> clip; };
    const Row rows[] = {
        { "at the origin", 1.0f, {}, {} },
        { "moved by whole pixels", 1.0f, { 13.0f, 7.0f }, {} },
        { "under a clip", 1.0f, { 5.0f, 5.0f }, { 20, 10, 41, 33 } },
        { "at scale 2", 2.0f, { 6.0f, 3.0f }, {} },
        { "at scale 2 under a clip", 2.0f, { 6.0f, 3.0f }, { 10, 12, 30, 25 } },
        { "off whole pixels (drawn by JUCE)", 1.0f, { 2.5f, 1.25f }, {} },
    };
    const auto picture = testPicture (96, 70);
    // The second map cuts the 96 x 70 picture into 12 tiles across and 9 down, the bottom row only
    // partly filled (70 = 8 * 8 + 6).
    PictureTiles tiles, smallTiles { 8, 8 };
    for (auto* t : { &tiles, &smallTiles })
    {
        t->reset (picture.getWidth(), picture.getHeight());
        t->classify (picture, picture.getBounds());
    }

    for (const auto& row : rows)
    {
        const auto size = juce::roundToInt (130 * row.scale);
        auto expected = background (size, size);
        {
            juce::Graphics g (expected);
            g.addTransform (juce::AffineTransform::scale (row.scale));
            if (! row.clip.isEmpty())
                g.reduceClipRegion (row.clip);
            // topLeft is in the graphics' units, while each picture pixel covers one device pixel:
            // at scale 2 the picture is halved and then doubled again, and { 6, 3 } puts its
            // corner at device pixel (12, 6).
            g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / row.scale).translated (row.topLeft));
        }
        // The expected image is drawn once and serves all three passes; each pass needs a new
        // background, as the blit draws over what is there.
        for (const PictureTiles* tilesToUse : std::initializer_list<const PictureTiles*> { nullptr, &tiles, &smallTiles })
        {
            auto actual = background (size, size);
            {
                juce::Graphics g (actual);
                g.addTransform (juce::AffineTransform::scale (row.scale));
                if (! row.clip.isEmpty())
                    g.reduceClipRegion (row.clip);
                LayerBlit::draw (g, picture, row.topLeft, row.scale, tilesToUse);
            }
            EXPECT_EQ (pixelsApart (actual, expected, 0), 0)
                << row.what << (tilesToUse == nullptr ? "" : tilesToUse == &tiles ? ", with tiles" : ", with 8 x 8 tiles");
        }

        // the same picture made a row at a time as it is drawn
        auto byRows = background (size, size);
        {
            juce::Graphics g (byRows);
            g.addTransform (juce::AffineTransform::scale (row.scale));
            if (! row.clip.isEmpty())
                g.reduceClipRegion (row.clip);
            const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
            // The callback writes the pixels of row y from column first up to end, out[0] being
            // column first, and returns the range of columns it made. Here it makes all it is
            // asked for: columns 20 to 60 are 40 pixels, so 160 bytes are copied.
            LayerBlit::drawRows (g, picture.getBounds(), row.topLeft, row.scale, 1, [&] (int, int y, int first, int end, juce::uint32* out)
                                 {
                                     EXPECT_TRUE (picture.getBounds().contains (juce::Rectangle<int> (first, y, end - first, 1))) << row.what;
                                     std::memcpy (out, pixels.getPixelPointer (first, y), (size_t) (end - first) * sizeof (juce::uint32));
                                     return juce::Range<int> (first, end);
                                 });
        }
        EXPECT_EQ (pixelsApart (byRows, expected, 0), 0) << row.what << ", made a row at a time";
    }
}

TEST (PixelBlend, RowsBlendEveryPixelAsOnePixelOverDoesAtAnyLengthAndKeptBits)
{
    // premultiplied pixels and a few that are not (their sums saturate), at lengths around a step
    std::mt19937 random (47);
    // A packed pixel with alpha in the top byte. One in four is given alpha 0 or 255, the ends of
    // the range. A premultiplied channel stays at or below alpha; otherwise about one channel in
    // eight is taken from the full range, so alpha 10 may come with a red of 200.
    const auto pixelOf = [&random] (bool premultiplied)
    {
        const auto alpha = random() % 4 == 0 ? (random() % 2) * 255u : random() % 256u;
        const auto channel = [&]
        { return ! premultiplied && random() % 8 == 0 ? random() % 256u : (alpha == 0 ? 0u : random() % (alpha + 1u)); };
        return (alpha << 24) | (channel() << 16) | (channel() << 8) | channel();
    };
    const auto pixel = [&] { return pixelOf (false); };
    struct Case
    {
        int count;
        juce::uint32 keptBits;
    };
    // Lengths below, at and above eight, whole eights (64) and eights with a remainder (31 is 3
    // eights and 7, 203 is 25 and 3): the end of a row must blend just as its start does.
    // 0xff000000 covers the alpha byte.
    for (const auto& c : { Case { 1, 0 }, Case { 7, 0 }, Case { 8, 0 }, Case { 9, 0 }, Case { 31, 0xff000000u }, Case { 64, 0 },
                           Case { 203, 0xff000000u } })
    {
        std::vector<juce::uint32> source ((size_t) c.count), target ((size_t) c.count), premultiplied ((size_t) c.count);
        std::vector<juce::uint32> opacities ((size_t) c.count);
        std::vector<int> tops ((size_t) c.count);
        std::generate (source.begin(), source.end(), pixel);
        std::generate (target.begin(), target.end(), pixel);
        std::generate (premultiplied.begin(), premultiplied.end(), [&] { return pixelOf (true); });
        // Opacities run from 0 to 256 inclusive, and a quarter of the draws are forced to one of
        // the two ends.
        std::generate (opacities.begin(), opacities.end(), [&] { return random() % 4 == 0 ? (random() % 2) * 256u : random() % 257u; });
        constexpr int row = 20;
        // Each top is 19, 20 or 21, around row 20. At 19 and 20 the row lies at or below the top,
        // so the pixel is blended; at 21 it lies above, and the target must stay as it was.
        std::generate (tops.begin(), tops.end(), [&] { return row - 1 + (int) (random() % 3); });

        // a colour that is premultiplied and one that may not be: each has a way of its own
        for (const auto colour : { pixelOf (true), pixel() })
        {
            // The blends write over their target, so each gets a copy, and the untouched target is
            // still there to work out the expected values.
            auto rowBlended = target, colourBlended = target, fromTops = target, colourAt = target;
            PixelBlend::row (rowBlended.data(), source.data(), c.count, c.keptBits);
            PixelBlend::colourRow (colourBlended.data(), colour, c.count, c.keptBits);
            PixelBlend::rowFromTops (fromTops.data(), premultiplied.data(), tops.data(), row, c.count, c.keptBits);
            PixelBlend::colourRowAt (colourAt.data(), colour, opacities.data(), c.count, c.keptBits);
            for (size_t i = 0; i < target.size(); ++i)
            {
                SCOPED_TRACE ("count " + std::to_string (c.count) + " kept " + std::to_string (c.keptBits) + " colour "
                              + juce::String::toHexString ((int) colour).toStdString() + " pixel " + std::to_string (i));
                EXPECT_EQ (rowBlended[i], PixelBlend::over (source[i], target[i], c.keptBits));
                EXPECT_EQ (colourBlended[i], PixelBlend::over (colour, target[i], c.keptBits));
                EXPECT_EQ (fromTops[i], tops[i] <= row ? PixelBlend::over (premultiplied[i], target[i], c.keptBits) : target[i]);
                // The colour is scaled by its opacity first and blended second; the row version
                // has to round as those two steps do to match bit for bit.
                EXPECT_EQ (colourAt[i], PixelBlend::over (PixelBlend::scaled (colour, opacities[i]), target[i], c.keptBits));
            }
        }
    }
}

TEST (PixelBlend, EightColumnsBlendEachPixelAsOnePixelOverDoesAndLeaveTheRestOfTheRowsAlone)
{
    // four rows of a picture 13 pixels wide, eight columns from the third on; the second row all
    // opacity 0, the others mixed with 0 and 256 among them
    constexpr int stride = 13, rows = 4, left = 3;
    std::mt19937 random (8);
    const auto premultiplied = [&random]
    {
        const auto alpha = random() % 256u;
        const auto channel = [&] { return alpha == 0 ? 0u : random() % (alpha + 1u); };
        return (alpha << 24) | (channel() << 16) | (channel() << 8) | channel();
    };
    std::vector<juce::uint32> target ((size_t) (stride * rows)), colours ((size_t) (8 * rows)), opacities ((size_t) (8 * rows));
    std::generate (target.begin(), target.end(), [&] { return (juce::uint32) random(); });
    std::generate (colours.begin(), colours.end(), premultiplied);
    // The second row (i from 8 to 15) is all 0. In the others, multiples of five take an end of
    // the range by their parity: 0, 20 and 30 give 0, while 5 and 25 give 256.
    for (size_t i = 0; i < opacities.size(); ++i)
        opacities[i] = i / 8 == 1 ? 0u : (i % 5 == 0 ? (i % 2) * 256u : random() % 257u);

    for (const auto keptBits : { 0u, 0xff000000u })
    {
        auto blended = target;
        // The stride is the target's, 13 pixels from row to row, while colours and opacities are
        // packed eight to a row. Columns 3 to 10 are blended; 0 to 2 and 11 to 12 must not change.
        PixelBlend::eightColumns (blended.data() + left, stride, colours.data(), opacities.data(), rows, keptBits);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < stride; ++x)
            {
                SCOPED_TRACE ("row " + std::to_string (y) + " column " + std::to_string (x) + " kept " + std::to_string (keptBits));
                const auto at = (size_t) (y * stride + x), in = (size_t) (y * 8 + x - left);
                // Left of the block in the first row, in has wrapped round (x 0 gives -3), so the
                // column test must come before opacities[in] is read. Opacity 0 counts as outside:
                // the target keeps its exact bits, whatever keptBits is.
                const auto inside = x >= left && x < left + 8 && opacities[in] > 0;
                EXPECT_EQ (blended[at], inside ? PixelBlend::over (PixelBlend::scaled (colours[in], opacities[in]), target[at], keptBits)
                                               : target[at]);
            }
    }
}

TEST (PictureTiles, TellsEmptyEvenOpaqueAndMixedTilesApart)
{
    struct Row { const char* what; std::function<void (juce::Graphics&)> paint; PictureTiles::Kind kind; };
    // A single opaque colour counts as even, not as opaque. The last row fills its pixel with
    // replacement on, because blending transparent black over red would change nothing and leave
    // the tile one even red.
    const Row rows[] = {
        { "nothing", [] (juce::Graphics&) {}, PictureTiles::Kind::empty },
        { "one translucent colour", [] (juce::Graphics& g) { g.fillAll (juce::Colour (0x80FF0000)); }, PictureTiles::Kind::even },
        { "one opaque colour", [] (juce::Graphics& g) { g.fillAll (juce::Colour (0xFF00FF00)); }, PictureTiles::Kind::even },
        { "an opaque gradient",
          [] (juce::Graphics& g) { g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::red, 0.0f, juce::Colours::blue, 32.0f)); g.fillAll(); },
          PictureTiles::Kind::opaque },
        { "a pixel left empty",
          [] (juce::Graphics& g) { g.fillAll (juce::Colours::red); g.setColour (juce::Colours::transparentBlack); g.getInternalContext().fillRect ({ 5, 5, 1, 1 }, true); },
          PictureTiles::Kind::mixed },
    };
    for (const auto& row : rows)
    {
        auto image = canvastest::blankImage (32, 32);
        {
            juce::Graphics g (image);
            row.paint (g);
        }
        PictureTiles tiles;
        tiles.reset (32, 32);
        tiles.classify (image, image.getBounds());
        EXPECT_EQ (tiles.at (0, 0), row.kind) << row.what;
        // The 32 x 32 image needs just one tile, so column 1 lies past the map and reads as mixed,
        // whatever the picture holds.
        EXPECT_EQ (tiles.at (1, 0), PictureTiles::Kind::mixed) << row.what << ": outside the map";
    }
}

TEST (ComponentPicture, ShowsWhatThePaintShowsAndPaintsAgainOnlyWhatRepainted)
{
    CountingComponent component;
    component.setBounds (0, 0, 120, 90);
    component.setVisible (true);
    auto& picture = ComponentPicture::attach (component);

    // The reference: paintEntireComponent paints without consulting the cached image, so each call
    // here costs one paint.
    const auto direct = [&]
    {
        auto image = background (120, 90);
        juce::Graphics g (image);
        component.paintEntireComponent (g, true);
        return image;
    };
    // Goes through the cached image that attach installed, the way JUCE shows a component that has
    // one.
    const auto throughPicture = [&]
    {
        auto image = background (120, 90);
        juce::Graphics g (image);
        component.getCachedComponentImage()->paint (g);
        return image;
    };

    const auto first = throughPicture();
    EXPECT_EQ (component.paints, 1);
    EXPECT_TRUE (picture.getLastRedrawn().isEmpty()) << "content new as a whole paints straight";
    const auto second = throughPicture();
    EXPECT_EQ (component.paints, 2) << "shown a second time unchanged: kept";
    const auto third = throughPicture();
    EXPECT_EQ (component.paints, 2) << "nothing changed: only the picture";
    const auto reference = direct();
    // The first showing painted straight onto the canvas and must match exactly. The third blends
    // a kept translucent picture whose pixels were already rounded once, hence the 3 steps
    // allowed.
    EXPECT_EQ (pixelsApart (first, reference, 0), 0);
    EXPECT_EQ (pixelsApart (third, reference, 3), 0);

    component.repaint (10, 10, 20, 20);
    throughPicture();
    // Four in all: two through the picture, one for the reference from direct(), and this one.
    EXPECT_EQ (component.paints, 4);
    EXPECT_EQ (picture.getLastRedrawn().getBounds(), juce::Rectangle<int> (10, 10, 20, 20)) << "only the repainted part";

    // a new look paints everything again
    const auto light = isLightTheme();
    // The theme is global state, so it is flipped here and put back at the end; a check in between
    // that left the test early would leave it flipped for later tests. The component's own colour
    // does not depend on it, yet all of it must be painted again.
    applyTheme (light ? 0 : 1, theme().accent);
    throughPicture();
    EXPECT_EQ (picture.getLastRedrawn().getBounds(), component.getLocalBounds());
    applyTheme (light ? 1 : 0, theme().accent);
}

TEST (SpriteCache, DrawsWhatThePaintDrawsAtAnyOffsetFromWholePixels)
{
    // the same body and outline at places off whole pixels by the same amount share one picture
    SpriteCache sprites;
    const auto body = [] (juce::Graphics& g, juce::Rectangle<float> area)
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white, area.getY(), juce::Colour (0xFFDDDDE1), area.getBottom()));
        g.fillRoundedRectangle (area, 2.5f);
        g.setColour (juce::Colour (0xFF6A6A70));
        g.drawRoundedRectangle (area, 2.5f, 1.0f);   // half of it outside the area
    };
    // At scale 1 all three start 0.6 of a pixel off; at scale 2 they start at 1.2, 45.2 and 89.2,
    // again alike at 0.2, so each scale needs one picture. With half the outline outside its area,
    // the first two outlines meet at x 22.1.
    const juce::Rectangle<float> places[] = { { 0.6f, 0.0f, 21.0f, 60.0f }, { 22.6f, 0.0f, 21.0f, 60.0f }, { 44.6f, 3.0f, 21.0f, 60.0f } };

    for (const float scale : { 1.0f, 2.0f })
    {
        const auto size = juce::roundToInt (70 * scale);
        auto expected = background (size, size), actual = background (size, size);
        {
            juce::Graphics g (expected);
            g.addTransform (juce::AffineTransform::scale (scale));
            for (const auto& place : places)
                body (g, place);
        }
        {
            juce::Graphics g (actual);
            g.addTransform (juce::AffineTransform::scale (scale));
            // One cache serves both scales, and the key 1 goes with the same body in every call;
            // only the place and the scale differ.
            for (const auto& place : places)
                sprites.draw (g, 1, place, body);
        }
        // Where the outline's soft edge lies over the fill's, the two blended first into the
        // picture round a few steps away from the two blended straight over the canvas; a cut
        // outline would be tens of steps off along whole edges.
        EXPECT_EQ (pixelsApart (actual, expected, 10), 0) << "scale " << scale;
        // The allowance is in device pixels: 4 * 3 * 1 = 12 at scale 1 and 4 * 3 * 4 = 48 at scale
        // 2, where the same corner covers four times as many.
        EXPECT_LE (pixelsApart (actual, expected, 2), 4 * (int) std::size (places) * (int) (scale * scale)) << "at most four corner pixels a place, scale " << scale;
    }
    EXPECT_EQ (sprites.getNumPictures(), 2) << "one picture per scale";
}

TEST (IdleLayer, ShowsWhatItsPainterPaintsWhereAskedAndPaintsAgainOnlyForANewStampScaleOrArea)
{
    // Table: each step prepares the layer and draws it within a region; the pixels there must be
    // the painter's (an opaque layer, so exactly), those outside untouched, and the painter runs
    // only when something it depends on changed. Off whole pixels the layer refuses.
    int paints = 0;
    const auto painter = [&paints] (juce::Graphics& g)
    {
        ++paints;
        // The opaque fill has to come first, so that no canvas shows through the translucent
        // ellipse.
        g.fillAll (juce::Colour (0xFF204060));
        g.setColour (juce::Colour (0xC0FF8040));
        g.fillEllipse (10.5f, 8.25f, 60.0f, 30.0f);
    };
    struct Step { const char* what; float scale; juce::Point<float> shift; juce::Rectangle<int> area; juce::uint64 stamp; bool prepared; int paintsAfter; };
    // The steps share one layer and build on each other, so their order matters. The third to the
    // fifth each change one thing, the stamp, the area or the scale, and paintsAfter is the
    // running total. The last is refused without a paint, so the total stays at 4.
    const Step steps[] = {
        { "first", 1.0f, {}, { 5, 5, 80, 50 }, 1, true, 1 },
        { "again", 1.0f, {}, { 5, 5, 80, 50 }, 1, true, 1 },
        { "another stamp", 1.0f, {}, { 5, 5, 80, 50 }, 2, true, 2 },
        { "another area", 1.0f, {}, { 9, 5, 80, 50 }, 2, true, 3 },
        { "at scale 2", 2.0f, {}, { 9, 5, 80, 50 }, 2, true, 4 },
        { "off whole pixels", 1.0f, { 0.5f, 0.0f }, { 9, 5, 80, 50 }, 2, false, 4 },
    };
    IdleLayer layer;
    for (const auto& step : steps)
    {
        const auto size = juce::roundToInt (100 * step.scale);
        auto actual = background (size, size), expected = background (size, size);
        // Smaller than the area, to show that draw keeps to the region: { 5, 5, 80, 50 } becomes {
        // 25, 5, 60, 40 }, and the rest of the area must still show the background.
        const juce::RectangleList<int> region (step.area.withTrimmedLeft (20).withTrimmedBottom (10));
        bool prepared = false;
        {
            juce::Graphics g (actual);
            g.addTransform (juce::AffineTransform::translation (step.shift).scaled (step.scale));
            // Comes before draw, which is called only when this returns true for the same
            // graphics.
            prepared = layer.prepare (g, step.area, step.stamp, painter);
            if (prepared)
                layer.draw (g, region);
        }
        {
            juce::Graphics g (expected);
            g.addTransform (juce::AffineTransform::translation (step.shift).scaled (step.scale));
            g.reduceClipRegion (region);
            painter (g);
            // That run was for the reference only; taking it back leaves paints counting the
            // layer's own runs.
            --paints;
        }
        EXPECT_EQ (prepared, step.prepared) << step.what;
        EXPECT_EQ (paints, step.paintsAfter) << step.what;
        // After a refusal actual is still the bare background, so it must differ from expected in
        // just as many pixels as a new background does.
        EXPECT_EQ (pixelsApart (actual, expected, 0), prepared ? 0 : pixelsApart (background (size, size), expected, 0)) << step.what;
    }
}

TEST (ScrollingPicture, RowsScrolledAndDrawnAnewShowWhatAFreshPictureShows)
{
    // stripes that move down with time: scroll by the rows that passed, draw the rows that came in
    const auto stripes = [] (double time)
    {
        // Captures time by value, so a painter keeps the moment it was made for.
        return [time] (juce::Graphics& g)
        {
            // At time 0 two stripes lie above the picture, at -20 and -10, so stripes come in from
            // the top as time grows.
            for (int stripe = -2; stripe < 12; ++stripe)
            {
                // Opacity 0.8 shows up rows redrawn without being cleared: the same stripe painted
                // twice would reach 0.96.
                g.setColour (juce::Colour::fromHSV ((float) stripe / 12.0f, 0.7f, 0.9f, 0.8f));
                g.fillRect (juce::Rectangle<float> (3.0f, (float) (stripe * 10 + time), 50.0f, 4.5f));
            }
        };
    };
    for (const int direction : { 1, -1 })
    {
        ScrollingPicture picture;
        picture.reset (60, 100, 1.0f);
        double time = 0.0;
        picture.redraw ({ 0, 100 }, stripes (time));
        for (int frame = 0; frame < 9; ++frame)
        {
            // Steps of 7, 8 and 9 rows in turn. They are whole pixels, so the half-covered last
            // row of a 4.5 high stripe stays half covered, and scrolled rows can match fresh ones
            // exactly.
            const auto moved = 7 + frame % 3;
            time += direction * moved;
            // The scroll must come before the redraw, or the new rows would be moved along with
            // the old. Moving down opens the rows from 0 to moved at the top; moving up by 8 opens
            // rows 92 to 99 at the bottom.
            picture.scroll (direction * moved);
            picture.redraw (direction > 0 ? juce::Range<int> (0, moved) : juce::Range<int> (100 - moved, 100), stripes (time));
        }

        // The nine steps move 72 rows in all, fewer than the 100 shown, so rows from the first
        // drawing and from each step are still there to be compared.
        ScrollingPicture fresh;
        fresh.reset (60, 100, 1.0f);
        fresh.redraw ({ 0, 100 }, stripes (time));
        auto shown = background (60, 100), expected = background (60, 100);
        {
            juce::Graphics g (shown);
            picture.draw (g);
        }
        {
            juce::Graphics g (expected);
            fresh.draw (g);
        }
        EXPECT_EQ (pixelsApart (shown, expected, 0), 0) << "direction " << direction;
    }
}
