#include "canvas/kit/glow/GlowPainter.h"
#include "canvas/kit/glow/PieceGlow.h"
#include "canvas/kit/glow/PieceMasks.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class PieceGlowTest : public ::testing::Test
{
protected:
    void SetUp() override { canvastest::resetLook(); }
};

juce::Path roundedBox (float x, float y, float w, float h)
{
    juce::Path path;
    path.addRoundedRectangle (x, y, w, h, 3.0f, 3.0f, false, false, true, true);
    return path;
}

juce::Path disc (float x, float y, float r)
{
    juce::Path path;
    path.addEllipse (x - r, y - r, 2.0f * r, 2.0f * r);
    return path;
}

juce::Path line (juce::Point<float> a, juce::Point<float> b)
{
    juce::Path path;
    path.startNewSubPath (a);
    path.lineTo (b);
    return path;
}

juce::Path together (const std::vector<juce::Path>& pieces)
{
    juce::Path all;
    for (const auto& piece : pieces)
        all.addPath (piece);
    return all;
}

// Keys side by side (touching), apart, and discs on a ring: shapes that do not overlap.
const std::vector<juce::Path> keys { roundedBox (40.0f, 10.0f, 23.0f, 150.0f), roundedBox (63.0f, 10.0f, 23.0f, 150.0f),
                                     roundedBox (132.0f, 10.0f, 23.0f, 150.0f), roundedBox (156.5f, 10.25f, 14.0f, 90.0f) };
const std::vector<juce::Path> discs { disc (80.5f, 40.0f, 14.0f), disc (112.0f, 52.3f, 14.0f), disc (70.0f, 140.0f, 16.8f) };
const std::vector<juce::Path> glowLines { line ({ 80.5f, 40.0f }, { 112.0f, 52.3f }), line ({ 114.0f, 56.3f }, { 70.0f, 140.0f }),
                                      line ({ 66.0f, 140.0f }, { 30.0f, 100.0f }) };

// a triangle's sides, meeting at its corners, as the lines between lit nodes
const std::vector<juce::Path> ring { line ({ 80.5f, 40.0f }, { 150.0f, 70.25f }), line ({ 150.0f, 70.25f }, { 90.0f, 140.0f }),
                                     line ({ 90.0f, 140.0f }, { 80.5f, 40.0f }) };
const auto farKey = roundedBox (170.0f, 10.0f, 23.0f, 150.0f);

constexpr int pictureWidth = 240, pictureHeight = 180;
const juce::Colour canvas { 0xFF202024 };

/** Channels (premultiplied) more than the tolerance apart. */
int channelsApart (const juce::Image& a, const juce::Image& b, int tolerance)
{
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    int apart = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            for (int channel = 0; channel < 4; ++channel)
                apart += std::abs ((int) pa.getPixelPointer (x, y)[channel] - (int) pb.getPixelPointer (x, y)[channel]) > tolerance ? 1 : 0;
    return apart;
}

/** The largest difference of any channel. */
int mostApart (const juce::Image& a, const juce::Image& b)
{
    int most = 0;
    while (channelsApart (a, b, most) > 0)
        ++most;
    return most;
}

struct Drawing
{
    float scale = 1.0f;
    juce::Rectangle<int> area;
    int fade = 0;
    std::optional<juce::Rectangle<int>> clip;
};

juce::Image canvasFor (const Drawing& drawing)
{
    return canvastest::blankImage (juce::roundToInt ((float) pictureWidth * drawing.scale), juce::roundToInt ((float) pictureHeight * drawing.scale), canvas);
}

/** A canvas at the drawing's scale, under its clip, with what draw paints on it. */
juce::Image drawn (const Drawing& drawing, const std::function<void (juce::Graphics&)>& draw)
{
    auto image = canvasFor (drawing);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (drawing.scale));
    if (drawing.clip.has_value())
        g.reduceClipRegion (*drawing.clip);
    draw (g);
    return image;
}

juce::Image withPieces (PieceGlow& glow, const Drawing& drawing, float radius, const std::vector<PieceGlow::Group>& groups,
                        const std::optional<juce::PathStrokeType>& stroke)
{
    return drawn (drawing, [&] (juce::Graphics& g)
    {
        glow.setArea (drawing.area, drawing.fade);
        glow.draw (g, radius, groups, stroke);
    });
}

/** Each group as a GlowPainter of its own draws its pieces as one path. */
juce::Image withPainters (const Drawing& drawing, int style, float radius, const std::vector<PieceGlow::Group>& groups,
                          const std::optional<juce::PathStrokeType>& stroke)
{
    return drawn (drawing, [&] (juce::Graphics& g)
    {
        for (const auto& group : groups)
        {
            GlowPainter painter;
            painter.setStyle (style);
            painter.setArea (drawing.area, drawing.fade);
            painter.configure (group.colour, radius, group.strength);
            painter.draw (g, together (group.pieces), stroke);
        }
    });
}

/** Groups glowing through PieceGlow against the same groups through GlowPainters. */
struct AgainstPainters
{
    const char* what;
    std::vector<PieceGlow::Group> groups;
    std::optional<juce::PathStrokeType> stroke;
    int style;
    float radius;
    Drawing drawing;
    int tolerance = 0;   // the largest channel difference allowed
};

void expectGlowAsPainters (const AgainstPainters& row, PieceGlow::Overlaps overlaps)
{
    PieceGlow glow;
    glow.setStyle (row.style);
    glow.setOverlaps (overlaps);
    const auto actual = withPieces (glow, row.drawing, row.radius, row.groups, row.stroke);
    const auto expected = withPainters (row.drawing, row.style, row.radius, row.groups, row.stroke);
    EXPECT_LE (mostApart (actual, expected), row.tolerance) << row.what;
    EXPECT_GT (channelsApart (actual, canvasFor (row.drawing), 8), 100) << row.what << ": something glows";
}
} // namespace

TEST_F (PieceGlowTest, PiecesGlowAsTheirShapeTogetherDoes)
{
    // The pieces' masks against the blur of their union, group after group over the canvas, with
    // and without an area, narrow blurs and wide (reduced) ones. A piece whose glow meets no other
    // is blurred as the union's blur does it there; overlapping glows are summed from finer masks,
    // within the three steps by which the union's own rounding may stray.
    const auto accent = juce::Colour (0xFFFF5B5B), blue = juce::Colour (0xFF3DA5FF);
    const Drawing plain { 1.0f, {}, 0, {} };
    const AgainstPainters rows[] = {
        { "keys apart, each glowing alone", { { accent, 1.0f, { keys[0], farKey } } }, {}, 0, 23.0f, plain, 0 },
        { "keys in one colour", { { accent, 1.0f, keys } }, {}, 0, 23.0f, plain, 3 },
        { "keys in two colours, one dimmed", { { accent, 1.0f, { keys[0], keys[2] } }, { blue, 0.42f, { keys[1], keys[3] } } }, {}, 0, 23.0f, plain, 3 },
        { "keys at scale 2", { { accent, 1.0f, keys } }, {}, 0, 23.0f, { 2.0f, {}, 0, {} }, 3 },
        { "keys at scale 1.5", { { accent, 1.0f, keys } }, {}, 0, 23.0f, { 1.5f, {}, 0, {} }, 3 },
        { "discs in an area", { { accent, 1.0f, discs } }, {}, 1, 28.0f, { 1.0f, { 10, 10, 210, 160 }, 18, {} }, 3 },
        { "discs in an area at scale 2", { { accent, 1.0f, discs } }, {}, 1, 28.0f, { 2.0f, { 10, 10, 210, 160 }, 18, {} }, 3 },
        { "wide glows of discs, reduced", { { blue, 1.0f, discs } }, {}, 3, 120.0f, { 1.0f, { 0, 0, 240, 180 }, 30, {} }, 3 },
        { "stroked lines in an area", { { accent, 1.0f, glowLines } }, juce::PathStrokeType (2.0f), 1, 11.2f, { 1.0f, { 0, 0, 240, 180 }, 11, {} }, 3 },
        { "keys under a clip", { { accent, 1.0f, keys } }, {}, 0, 23.0f, { 1.0f, {}, 0, juce::Rectangle<int> (30, 20, 100, 90) }, 3 },
    };
    for (const auto& row : rows)
        expectGlowAsPainters (row, PieceGlow::Overlaps::summed);
}

TEST_F (PieceGlowTest, PiecesBlurredTogetherGlowExactlyAsTheirShapeTogether)
{
    // Pieces whose glows overlap blurred as one shape, those apart alone: the blur of the union
    // pixel for pixel, narrow and wide (reduced) blurs, filled and stroked (lines meeting at their
    // ends), in an area and not.
    const auto accent = juce::Colour (0xFFFF5B5B);
    const AgainstPainters rows[] = {
        { "keys, some touching", { { accent, 1.0f, { keys[0], keys[1], keys[3], farKey } } }, {}, 0, 23.0f, { 1.0f, {}, 0, {} } },
        { "discs in an area", { { accent, 1.0f, discs } }, {}, 1, 28.0f, { 1.0f, { 10, 10, 210, 160 }, 18, {} } },
        { "discs at scale 2", { { accent, 1.0f, discs } }, {}, 1, 28.0f, { 2.0f, {}, 0, {} } },
        { "wide glows of discs, reduced", { { accent, 1.0f, discs } }, {}, 3, 120.0f, { 1.0f, { 0, 0, 240, 180 }, 30, {} } },
        { "lines meeting at their ends", { { accent, 1.0f, ring } }, juce::PathStrokeType (2.0f), 1, 11.2f, { 1.0f, { 0, 0, 240, 180 }, 11, {} } },
    };
    for (const auto& row : rows)
        expectGlowAsPainters (row, PieceGlow::Overlaps::blurredTogether);
}

TEST_F (PieceGlowTest, AGlowDrawnAgainAfterOthersIsTheSameAsDrawnFresh)
{
    // The masks kept from earlier glows, the sums made for them and the groups' kept pictures
    // change nothing, drawn whole or under a clip; a group drawn again is not composed again.
    const std::vector<PieceGlow::Group> chordA { { juce::Colour (0xFFFF5B5B), 1.0f, { keys[0], keys[2] } },
                                                 { juce::Colour (0xFF3DA5FF), 0.42f, { farKey } } };
    const std::vector<PieceGlow::Group> chordB { { juce::Colour (0xFF3DA5FF), 1.0f, { keys[1], keys[2], keys[3] } } };
    struct Row { const char* what; Drawing drawing; float radius; };
    const Row rows[] = {
        { "in an area", { 1.0f, { 0, 0, 240, 180 }, 12, {} }, 23.0f },
        { "under a clip", { 1.0f, {}, 0, juce::Rectangle<int> (50, 30, 90, 60) }, 23.0f },
        { "wide, reduced, at scale 2", { 2.0f, {}, 0, {} }, 80.0f },
    };
    for (const auto& row : rows)
    {
        PieceGlow fresh;
        const auto expected = withPieces (fresh, row.drawing, row.radius, chordA, std::nullopt);

        PieceGlow used;
        for (const auto* chord : { &chordA, &chordB, &chordB, &chordA })
            withPieces (used, row.drawing, row.radius, *chord, std::nullopt);
        EXPECT_EQ (channelsApart (withPieces (used, row.drawing, row.radius, chordA, std::nullopt), expected, 0), 0) << row.what;
        EXPECT_EQ (used.getNumPictures(), 3) << row.what << ": one kept picture per group shown";
    }
}

TEST_F (PieceGlowTest, APieceLitAgainOrOneOfTheSameShapeAtALikePlaceIsNotBlurredAgain)
{
    // Three layers, each at full resolution at this radius: three masks per shape and place.
    struct Row { const char* what; std::vector<juce::Path> pieces; int masksAfter; };
    const Row rows[] = {
        { "one key", { roundedBox (40.0f, 10.0f, 23.0f, 150.0f) }, 3 },
        { "the same key again", { roundedBox (40.0f, 10.0f, 23.0f, 150.0f) }, 3 },
        { "the key moved by whole pixels", { roundedBox (97.0f, 10.0f, 23.0f, 150.0f) }, 3 },
        { "two keys of that shape, glowing apart", { roundedBox (40.0f, 10.0f, 23.0f, 150.0f), roundedBox (170.0f, 10.0f, 23.0f, 150.0f) }, 3 },
        { "a key off whole pixels", { roundedBox (40.5f, 10.0f, 23.0f, 150.0f) }, 6 },
        { "a key of another width", { roundedBox (40.0f, 10.0f, 14.0f, 150.0f) }, 9 },
        // summed glows keep finer masks of their own
        { "two keys whose glows meet", { roundedBox (40.0f, 10.0f, 23.0f, 150.0f), roundedBox (70.0f, 10.0f, 23.0f, 150.0f) }, 12 },
        { "two others of that shape whose glows meet", { roundedBox (60.0f, 10.0f, 23.0f, 150.0f), roundedBox (90.0f, 10.0f, 23.0f, 150.0f) }, 12 },
    };
    PieceGlow glow;
    for (const auto& row : rows)
    {
        withPieces (glow, Drawing(), 23.0f, { { juce::Colours::white, 1.0f, row.pieces } }, std::nullopt);
        EXPECT_EQ (glow.getMasks().getNumMasks(), row.masksAfter) << row.what;
    }

    glow.clear();
    EXPECT_EQ (glow.getMasks().getNumMasks(), 0);
}

TEST_F (PieceGlowTest, NothingGlowsWhenSwitchedOffOrEmpty)
{
    struct Row { const char* what; bool enabled; std::vector<juce::Path> pieces; float radius; float strength; };
    const Row rows[] = {
        { "glow off", false, keys, 20.0f, 1.0f },
        { "no pieces", true, {}, 20.0f, 1.0f },
        { "an empty piece", true, { juce::Path() }, 20.0f, 1.0f },
        { "radius 0", true, keys, 0.0f, 1.0f },
        { "strength 0", true, keys, 20.0f, 0.0f },
    };
    for (const auto& row : rows)
    {
        const ScopedGlowOverride glowSwitch (row.enabled, 1.0f);
        PieceGlow glow;
        const auto image = withPieces (glow, Drawing(), row.radius, { { juce::Colours::white, row.strength, row.pieces } }, std::nullopt);
        EXPECT_EQ (channelsApart (image, canvasFor (Drawing()), 0), 0) << row.what;
    }
}

TEST (PieceMasks, KeepsTheMostRecentlyUsedWithinItsBudget)
{
    const auto square = [] (float side)
    {
        juce::Path path;
        path.addRectangle (0.0f, 0.0f, side, side);
        return path;
    };
    const auto bytesOf = [&] (float side)
    {
        ShadowMask mask (square (side), 1.0f, 4.0f, 0.0f);
        mask.render (mask.getReach());
        return mask.getNumBytes();
    };
    const auto budget = bytesOf (20.0f) + bytesOf (21.0f) + bytesOf (22.0f) / 2;
    PieceMasks masks (budget);

    const auto first = masks.get (square (20.0f), 1.0f, 4.0f);
    masks.get (square (21.0f), 1.0f, 4.0f);
    EXPECT_EQ (masks.getNumMasks(), 2);
    EXPECT_EQ (masks.get (square (20.0f), 1.0f, 4.0f), first) << "found, not made again";

    masks.get (square (22.0f), 1.0f, 4.0f);
    EXPECT_EQ (masks.getNumMasks(), 2) << "the least recently used went";
    EXPECT_EQ (masks.get (square (20.0f), 1.0f, 4.0f), first) << "the 21 px square went, not the 20 px one used since";
    EXPECT_TRUE (first->hasPixels()) << "a mask held stays whole";
    EXPECT_LE (masks.getNumBytes(), budget);
}
