/*
 * Strokes and fills lists of points with ColumnCurve and with JUCE's path renderer, and bounds how
 * far the alpha of the two pictures may lie apart. One table of cases feeds both comparisons: a
 * row's points are drawn both ways at the row's scale, Difference measures the pair, and a strip
 * of the two is stacked into a sheet that is saved. The later tests compare ColumnCurve with
 * itself, clipped against unclipped and with bad points against good ones. A curve has to be
 * traced before it is filled or stroked, and there one trace serves both.
 */
#include "tests/SavePicture.h"
#include "widgets/common/ColumnCurve.h"

#include <gtest/gtest.h>

namespace
{
// Sizes before scaling: blank multiplies them, so a case at scale 2 is drawn on 480 by 240 pixels.
constexpr int curveWidth = 240, curveHeight = 120;

using Points = std::vector<juce::Point<float>>;

// The height lies off the pixel grid on purpose. A 1 px line spans 59.8 to 60.8, so it covers a
// fifth of row 59 and four fifths of row 60, and a pen that snapped to whole rows would miss the
// tight bounds of the flat cases.
Points flat()
{
    return { { 10.0f, 60.3f }, { 120.0f, 60.3f }, { 230.0f, 60.3f } };
}

// Gives 78 points, x from 4.25 to 235.25. The test with bad points overwrites indices 20, 40 and
// 60, so a wider step here must still leave more than 60 points.
Points gentle()
{
    Points points;
    for (int x = 4; x <= 236; x += 3)
        points.emplace_back ((float) x + 0.25f, 60.0f + 35.0f * std::sin ((float) x / 23.0f));
    return points;
}

/** Lines as steep as a loud partial's flanks: eighty pixels up within two. */
Points steep()
{
    return { { 20.0f, 100.0f }, { 60.0f, 98.0f }, { 62.0f, 18.0f }, { 64.0f, 99.0f }, { 140.0f, 30.0f }, { 141.5f, 90.0f }, { 220.0f, 85.0f } };
}

/** One point a pixel with a jagged edge, as a spectrum's curve has up high. */
Points spikes()
{
    Points points;
    // Even x go 9 down the picture and odd x 9 up, so neighbours lie about 18 pixels apart in
    // height over a single pixel across.
    for (int x = 6; x < 234; ++x)
        points.emplace_back ((float) x + 0.3f, 60.0f + 25.0f * std::sin ((float) x / 9.0f) + (x % 2 == 0 ? 9.0f : -9.0f));
    return points;
}

/** Two points a pixel with a little noise on them, as an oscilloscope's trace has. */
Points noisyTrace()
{
    Points points;
    // The fixed seed gives the same noise in each run, which the case's bounds need.
    juce::Random random (47);
    for (int i = 0; i <= 460; ++i)
    {
        // Steps of half a pixel, from 5 to 235 at i = 460. The noise added below stays within 1.5
        // pixels either way.
        const auto x = 5.0f + 0.5f * (float) i;
        points.emplace_back (x, 60.0f + 40.0f * std::sin (x / 20.0f) + 3.0f * (random.nextFloat() - 0.5f));
    }
    return points;
}

/** A curve that runs past the left, top and right edges. */
Points clippedCurve()
{
    Points points;
    // The points start 20 pixels left of the picture and end 20 right of it. Heights swing between
    // -15 and 115, so the top edge cuts the curve but the bottom one at 120 does not.
    for (int x = -20; x <= 260; x += 4)
        points.emplace_back ((float) x, 50.0f + 65.0f * std::sin ((float) x / 30.0f));
    return points;
}

// Needs at least one point. When curved, the inner points are control points and the segments meet
// at the midpoints: (0,0), (10,10), (20,0) give one quadratic by (10,10) to (15,5), then a line to
// (20,0). The reference has to choose its shape by the same flag that picks traceCurve or
// traceLines.
juce::Path pathThrough (const Points& points, bool curved)
{
    juce::Path path;
    path.startNewSubPath (points.front());
    if (! curved)
    {
        for (size_t i = 1; i < points.size(); ++i)
            path.lineTo (points[i]);
        return path;
    }
    // Written as i + 1 < size because size() - 1 would wrap round for an empty list. With two
    // points the loop does nothing and a straight line remains.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        path.quadraticTo (points[i], (points[i] + points[i + 1]) * 0.5f);
    path.lineTo (points.back());
    return path;
}

struct Case
{
    const char* name;
    // A function rather than a list, so the table builds no points itself and each test calls for
    // a new set.
    Points (*points)();
    bool curved;
    // In units before scaling: 4 at scale 2 is a stroke 8 pixels wide in the picture. The fill
    // test reads neither this nor the two bounds.
    float lineWidth;
    float scale;
    double meanBound;   // of the alpha difference over the pixels either lights, out of 255
    // For the worst single pixel away from the ends, and inclusive, while the mean has to stay
    // below its bound.
    int largestBound;
};

// Against JUCE's stroke with round joints (the column pen is round) and square ends.
const Case cases[] = {
    { "flat, 1 px", flat, false, 1.0f, 1.0f, 1.5, 2 },
    { "flat, 4 px, scale 2", flat, false, 4.0f, 2.0f, 1.5, 2 },
    { "gentle curve, 1.5 px", gentle, true, 1.5f, 1.0f, 8.0, 40 },
    { "gentle curve, 3 px, scale 2", gentle, true, 3.0f, 2.0f, 6.0, 50 },
    { "steep lines, 1.5 px", steep, false, 1.5f, 1.0f, 4.5, 45 },
    { "steep lines, 2 px, scale 2", steep, false, 2.0f, 2.0f, 3.0, 45 },
    { "spikes, 1 px", spikes, true, 1.0f, 1.0f, 5.0, 45 },
    { "spikes, 1.5 px", spikes, false, 1.5f, 1.0f, 4.0, 35 },
    { "spikes, 4 px, scale 2", spikes, true, 4.0f, 2.0f, 6.0, 100 },
    { "noisy trace, 1.5 px", noisyTrace, false, 1.5f, 1.0f, 6.0, 60 },
    { "noisy trace, 2 px, scale 2", noisyTrace, false, 2.0f, 2.0f, 6.0, 60 },
    { "clipped at the edges, 2 px", clippedCurve, true, 2.0f, 1.0f, 5.0, 40 },
    { "clipped at the edges, 1 px, scale 2", clippedCurve, true, 1.0f, 2.0f, 6.5, 45 },
};

// Starts out transparent, so after drawing in opaque white a pixel's alpha tells how much of it
// was covered. Difference compares just that.
juce::Image blank (float scale)
{
    return { juce::Image::ARGB, juce::roundToInt (curveWidth * scale), juce::roundToInt (curveHeight * scale), true, juce::SoftwareImageType() };
}

/** How the alpha of two pictures differs over the pixels either lights; the largest difference
    is taken away from the ends (from..to in pixels), which the columns cut square across x where
    JUCE cuts them across the line. */
struct Difference
{
    // Reads b at a's coordinates, so both pictures must have the same size.
    Difference (const juce::Image& a, const juce::Image& b, juce::Range<int> awayFromEnds)
    {
        double sum = 0.0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const int p = a.getPixelAt (x, y).getAlpha(), q = b.getPixelAt (x, y).getAlpha();
                // Pixels empty in both are left out, or the ground would thin the mean: 100 lit
                // pixels that are 10 apart give a mean of 10, but over all 28800 pixels of a scale
                // 1 picture it would be 0.03.
                if (p == 0 && q == 0)
                    continue;
                ++lit;
                sum += std::abs (p - q);
                if (awayFromEnds.contains (x))
                    largest = juce::jmax (largest, std::abs (p - q));
                // The sums of alpha show a stroke that is too thin or too heavy overall, which
                // differences without a sign cannot tell from mere smoothing.
                inkA += p;
                inkB += q;
            }
        mean = lit > 0 ? sum / lit : 0.0;
    }

    int lit = 0, largest = 0;
    double mean = 0.0, inkA = 0.0, inkB = 0.0;
};

/** The two pictures and their difference (times four) side by side, over a dark ground. */
juce::Image sideBySide (const juce::Image& path, const juce::Image& columns)
{
    const auto w = path.getWidth(), h = path.getHeight();
    juce::Image out (juce::Image::RGB, w * 3, h, true, juce::SoftwareImageType());
    juce::Graphics g (out);
    g.fillAll (juce::Colour (0xff111114));
    g.drawImageAt (path, 0, 0);
    g.drawImageAt (columns, w, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Four times the difference, held at 255 so that the cast to a byte cannot wrap: 10
            // shows as 40, and 64 or more as white.
            const auto d = juce::jmin (255, 4 * std::abs (path.getPixelAt (x, y).getAlpha() - columns.getPixelAt (x, y).getAlpha()));
            out.setPixelAt (2 * w + x, y, juce::Colour ((juce::uint8) d, (juce::uint8) d, (juce::uint8) d));
        }
    return out;
}

// Rows are put under one another with 4 pixels of grey after each. Strips at scale 1 are half as
// wide as those at scale 2, so grey also fills the rest of their row.
juce::Image stack (const std::vector<juce::Image>& rows)
{
    auto total = 0, widest = 0;
    for (const auto& row : rows)
    {
        total += row.getHeight() + 4;
        widest = juce::jmax (widest, row.getWidth());
    }
    juce::Image out (juce::Image::RGB, widest, total, true, juce::SoftwareImageType());
    juce::Graphics g (out);
    g.fillAll (juce::Colours::grey);
    auto y = 0;
    for (const auto& row : rows)
    {
        g.drawImageAt (row, 0, y);
        y += row.getHeight() + 4;
    }
    return out;
}
} // namespace

TEST (ColumnCurve, StrokesWhatJuceStrokesThroughThePointsWithARoundPen)
{
    std::vector<juce::Image> rows;
    for (const auto& row : cases)
    {
        const auto points = row.points();
        auto path = blank (row.scale), columns = blank (row.scale);
        {
            juce::Graphics g (path);
            g.addTransform (juce::AffineTransform::scale (row.scale));
            g.setColour (juce::Colours::white);
            g.strokePath (pathThrough (points, row.curved), juce::PathStrokeType (row.lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
        }
        {
            juce::Graphics g (columns);
            g.addTransform (juce::AffineTransform::scale (row.scale));
            ColumnCurve curve;
            if (row.curved)
                curve.traceCurve (points);
            else
                curve.traceLines (points);
            curve.stroke (g, row.lineWidth, ColumnCurve::Paint::of (juce::Colours::white));
        }
        // The columns between the two ends, drawn in by one line width and scaled. For the flat 4
        // px case at scale 2 that is (10 + 4) * 2 = 28 up to, but not including, (230 - 4) * 2 =
        // 452. The clipped curve ends outside the picture, so there the range takes in the full
        // width.
        const auto away = juce::Range<int> ((int) ((points.front().x + row.lineWidth) * row.scale), (int) ((points.back().x - row.lineWidth) * row.scale));
        const Difference difference (path, columns, away);
        // Without this, two empty pictures would pass the bounds on mean and largest difference.
        EXPECT_GT (difference.lit, 100) << row.name;
        EXPECT_LT (difference.mean, row.meanBound) << row.name;
        EXPECT_LE (difference.largest, row.largestBound) << row.name;
        EXPECT_NEAR (difference.inkB / difference.inkA, 1.0, 0.05) << row.name << ": the same ink in all";
        rows.push_back (sideBySide (path, columns));
    }
    EXPECT_TRUE (testsupport::savePicture (stack (rows), "column-curve-stroke-vs-path.png"));
}

TEST (ColumnCurve, FillsWhatJuceFillsUnderTheCurve)
{
    std::vector<juce::Image> rows;
    for (const auto& row : cases)
    {
        const auto points = row.points();
        // Below the lowest point of the curves, and between pixel rows: at scale 1 row 116 is
        // covered to 0.6, so the smoothing of the lower edge is compared too.
        const auto bottom = 116.6f;
        auto path = blank (row.scale), columns = blank (row.scale);
        {
            auto area = pathThrough (points, row.curved);
            area.lineTo (points.back().x, bottom);
            area.lineTo (points.front().x, bottom);
            area.closeSubPath();
            juce::Graphics g (path);
            g.addTransform (juce::AffineTransform::scale (row.scale));
            g.setColour (juce::Colours::white);
            g.fillPath (area);
        }
        {
            juce::Graphics g (columns);
            g.addTransform (juce::AffineTransform::scale (row.scale));
            ColumnCurve curve;
            if (row.curved)
                curve.traceCurve (points);
            else
                curve.traceLines (points);
            curve.fillUnder (g, bottom, ColumnCurve::Paint::of (juce::Colours::white));
        }
        // The path's sides are upright here, so no ends are left out and the full width counts
        // towards the largest difference.
        const Difference difference (path, columns, juce::Range<int> (0, columns.getWidth()));
        EXPECT_LT (difference.mean, 1.5) << row.name;
        EXPECT_LE (difference.largest, 50) << row.name;
        // Ten times tighter than for strokes, since a filled area is mostly full pixels and its
        // edge weighs little.
        EXPECT_NEAR (difference.inkB / difference.inkA, 1.0, 0.005) << row.name << ": the same area";
        rows.push_back (sideBySide (path, columns));
    }
    EXPECT_TRUE (testsupport::savePicture (stack (rows), "column-curve-fill-vs-path.png"));
}

TEST (ColumnCurve, TouchesNothingOutsideTheClipAndInsideItWritesWhatItWouldUnclipped)
{
    struct Clip
    {
        const char* name;
        float scale;
        juce::Point<float> offset;   // off whole pixels, the curve goes through a picture
    };
    for (const auto& clip : { Clip { "scale 1", 1.0f, {} }, Clip { "scale 2", 2.0f, {} }, Clip { "off whole pixels", 1.0f, { 0.5f, 0.25f } } })
    {
        const auto ground = juce::Colour (0xff203040);
        // a list of rectangles: a band across with a hole in it, whose edges cut groups of columns
        const juce::Rectangle<int> hole (61, 20, 79, 60), band (0, 30, curveWidth, 50);
        const auto draw = [&] (bool clipped)
        {
            auto image = blank (clip.scale);
            image.clear (image.getBounds(), ground);
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (clip.scale));
            if (clipped)
            {
                g.reduceClipRegion (band);
                g.excludeClipRegion (hole);
            }
            // Added after the clip is set, so the band and the hole stay on whole pixels while the
            // curve moves by a fraction of one.
            g.addTransform (juce::AffineTransform::translation (clip.offset));
            ColumnCurve curve;
            curve.traceCurve (clippedCurve());
            curve.fillUnder (g, 115.0f, ColumnCurve::Paint::of (juce::Colours::orange.withAlpha (0.5f)));
            curve.stroke (g, 3.0f, ColumnCurve::Paint::of (juce::Colours::white));
            return image;
        };
        const auto image = draw (true), unclipped = draw (false);
        // Clip edges in picture pixels. The hole runs from y 20 to 80 and the band from 30 to 80,
        // so the hole splits the band into x 0 to 61 and 140 to 240; at scale 2 these numbers
        // double and stay whole.
        const auto shown = (band.toFloat() * clip.scale).getSmallestIntegerContainer();
        const auto hidden = (hole.toFloat() * clip.scale).getSmallestIntegerContainer();
        int outside = 0, inside = 0, unlike = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto changed = image.getPixelAt (x, y) != ground;
                if (! shown.contains (x, y) || hidden.contains (x, y))
                    outside += changed ? 1 : 0;
                else
                {
                    inside += changed ? 1 : 0;
                    // Must match exactly: the clip may hide pixels but not alter the smoothing of
                    // those that remain.
                    unlike += image.getPixelAt (x, y) != unclipped.getPixelAt (x, y) ? 1 : 0;
                }
            }
        EXPECT_EQ (outside, 0) << clip.name;
        // More than ten full rows' worth of pixels have to change, so a curve that draws nothing
        // cannot pass.
        EXPECT_GT (inside, shown.getWidth() * 10) << clip.name;
        EXPECT_EQ (unlike, 0) << clip.name;
    }
}

TEST (ColumnCurve, APointFarOffOrNotANumberLeavesTheRestOfTheCurveDrawn)
{
    auto points = gentle();
    // Three kinds of bad height at x 64.25, 124.25 and 184.25: not a number, finite but far beyond
    // the range of an int, and infinite.
    points[20].y = std::numeric_limits<float>::quiet_NaN();
    points[40].y = 1.0e30f;
    points[60].y = -std::numeric_limits<float>::infinity();
    auto image = blank (1.0f);
    {
        juce::Graphics g (image);
        ColumnCurve curve;
        curve.traceCurve (points);
        curve.fillUnder (g, 110.0f, ColumnCurve::Paint::of (juce::Colours::orange.withAlpha (0.5f)));
        curve.stroke (g, 1.5f, ColumnCurve::Paint::of (juce::Colours::white));
    }
    // the last third of the curve, past the bad points, is drawn as it would be without them
    auto clean = blank (1.0f);
    {
        juce::Graphics g (clean);
        ColumnCurve curve;
        curve.traceCurve (gentle());
        curve.fillUnder (g, 110.0f, ColumnCurve::Paint::of (juce::Colours::orange.withAlpha (0.5f)));
        curve.stroke (g, 1.5f, ColumnCurve::Paint::of (juce::Colours::white));
    }
    int differing = 0;
    for (int y = 0; y < curveHeight; ++y)
        for (int x = 200; x < curveWidth; ++x)
            differing += image.getPixelAt (x, y) != clean.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}
