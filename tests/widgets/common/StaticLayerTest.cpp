/*
 * Paints a widget once straight onto the canvas colour and again through a StaticLayer, at the
 * same scale and offset, and bounds the largest difference of a pixel. The comparisons draw the
 * layer for two frames, so that the picture just painted and the one kept from it are both
 * checked, and another test counts how often the painter is called. Some tests hand the layer a
 * plain, a rectangle of one colour that it fills itself and that the painter then leaves out. The
 * painting helpers read the theme as they run, so the look is set before anything is drawn.
 */
#include "canvas/kit/look/Theme.h"
#include "tests/SavePicture.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/common/StaticLayer.h"
#include "widgets/common/WidgetBackdrop.h"

#include <gtest/gtest.h>

// The kept layer under a widget's moving content: what it draws against the same painting
// straight into the target, and when it paints its picture anew.
namespace
{
constexpr int layerWidth = 120, layerHeight = 80;

/** A translucent guide, a stroked ring and a label: what layers hold over their backdrop. */
void paintOverBackdrop (juce::Graphics& g, juce::Rectangle<float> widget)
{
    g.setColour (theme().outline.withAlpha ((juce::uint8) 128));
    g.fillRect (widget.getX(), widget.getCentreY(), widget.getWidth(), 1.0f);
    g.setColour (theme().accent);
    g.drawEllipse (widget.reduced (20.0f, 10.0f), 1.4f);
    g.setColour (theme().textMuted);
    g.setFont (11.0f);
    // Comes last because removeFromTop shrinks the rectangle. It is a copy, so the caller's stays
    // whole.
    g.drawText ("-20", widget.removeFromTop (14.0f), juce::Justification::centredLeft, false);
}

/** A backdrop and what goes over it. */
void paintUnder (juce::Graphics& g, bool onClear, juce::Rectangle<float> widget)
{
    // The straight painting passes false for onClear; through a layer the value is the one the
    // layer hands to its painter.
    fillWidgetBackdrop (g, widget, onClear);
    paintOverBackdrop (g, widget);
}

/** The widget's picture on the canvas colour, at that scale and offset. */
juce::Image onCanvas (float scale, juce::Point<float> offset, const std::function<void (juce::Graphics&)>& paint)
{
    const auto size = juce::roundToInt (scale);
    // The two spare pixels make room for the offset, which is scaled as well: 1 at scale 2 moves
    // the widget by 2 pixels. The size uses the scale rounded to a whole number, which fits the
    // scales of 1 and 2 used here.
    auto image = canvastest::blankImage (layerWidth * size + 2, layerHeight * size + 2, theme().canvasBackground);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::translation (offset).scaled (scale));
    paint (g);
    return image;
}
} // namespace

TEST (StaticLayer, ShowsWhatPaintingStraightShows)
{
    struct Case
    {
        const char* name;
        float scale;
        juce::Point<float> offset;
        juce::Rectangle<float> area;   // of the widget, that the layer covers
    };
    const Case cases[] = {
        { "whole widget", 1.0f, {}, { 0.0f, 0.0f, (float) layerWidth, (float) layerHeight } },
        { "at scale 2", 2.0f, { 1.0f, 0.0f }, { 0.0f, 0.0f, (float) layerWidth, (float) layerHeight } },
        { "off whole pixels", 1.0f, { 0.5f, 0.25f }, { 0.0f, 0.0f, (float) layerWidth, (float) layerHeight } },
        { "part of the widget", 1.0f, { 1.0f, 1.0f }, { 10.0f, 5.0f, 60.5f, 40.0f } },
    };
    for (const bool light : { false, true })
        for (const auto& c : cases)
        {
            canvastest::resetLook();
            applyTheme (light ? 1 : 0, juce::Colour (0xFFFF5B5B));
            const auto painter = [&c] (juce::Graphics& g, bool onClear) { paintUnder (g, onClear, c.area); };
            const auto straight = onCanvas (c.scale, c.offset, [&] (juce::Graphics& g)
            {
                // The layer covers no more than its area, so the straight painting is cut to the
                // same pixels: an area from x 10 to 70.5 is cut at 71.
                g.reduceClipRegion (c.area.getSmallestIntegerContainer());
                painter (g, false);
            });
            // A new layer for each case and theme, so frame 0 has no earlier picture to show;
            // frame 1 repeats the call with nothing changed.
            StaticLayer layer;
            for (int frame = 0; frame < 2; ++frame)
            {
                const auto kept = onCanvas (c.scale, c.offset, [&] (juce::Graphics& g) { layer.draw (g, c.area, 0, painter); });
                EXPECT_LE (widgettest::largestDifference (kept, straight), 2) << c.name << (light ? " light" : " dark") << " frame " << frame;
            }
        }
}

TEST (StaticLayer, PaintsAnewOnlyWhenItsAreaScaleLookOrKeyChanged)
{
    struct Step
    {
        const char* change;
        float scale;
        juce::Rectangle<float> area;
        juce::uint64 key;
        int theme;
        int repaints;   // after the step
    };
    const juce::Rectangle<float> whole { 0.0f, 0.0f, (float) layerWidth, (float) layerHeight };
    // The steps build on one another. Each differs from the one before in at most one thing, and
    // the last column is the running total, so a repeated total means that the kept picture had to
    // do.
    const Step steps[] = {
        { "first frame", 1.0f, whole, 7, 0, 1 },
        { "nothing", 1.0f, whole, 7, 0, 1 },
        { "the key", 1.0f, whole, 8, 0, 2 },
        { "the area", 1.0f, whole.withWidth (100.0f), 8, 0, 3 },
        { "the scale", 2.0f, whole.withWidth (100.0f), 8, 0, 4 },
        { "the theme", 2.0f, whole.withWidth (100.0f), 8, 1, 5 },
        { "nothing again", 2.0f, whole.withWidth (100.0f), 8, 1, 5 },
    };
    canvastest::resetLook();
    StaticLayer layer;
    int painted = 0;
    for (const auto& step : steps)
    {
        // Runs at each step, also where the theme stays the same: applying an equal look again
        // must not cause a repaint.
        applyTheme (step.theme, juce::Colour (0xFFFF5B5B));
        onCanvas (step.scale, {}, [&] (juce::Graphics& g)
        {
            layer.draw (g, step.area, step.key, [&] (juce::Graphics& lg, bool onClear)
            {
                ++painted;
                paintUnder (lg, onClear, step.area);
            });
        });
        // The layer's own count and the calls the painter really got are both held to the total,
        // so neither can drift from the other.
        EXPECT_EQ (layer.getNumRepaints(), step.repaints) << step.change;
        EXPECT_EQ (painted, step.repaints) << step.change;
    }
}

TEST (StaticLayer, APlainItFillsItselfShowsWhatPaintingStraightShows)
{
    struct Case
    {
        const char* name;
        float scale;
        juce::Point<float> offset;
        juce::Rectangle<float> area;   // of the widget, that the layer covers
        std::optional<juce::Rectangle<float>> plain;   // unset: the backdrop's middle
        juce::uint8 alpha;   // of the plain's colour
    };
    const juce::Rectangle<float> whole { 0.0f, 0.0f, (float) layerWidth, (float) layerHeight };
    const Case cases[] = {
        { "backdrop", 1.0f, {}, whole, {}, 0 },
        { "backdrop at scale 2", 2.0f, { 1.0f, 0.0f }, whole, {}, 0 },
        { "backdrop off whole pixels", 1.0f, { 0.5f, 0.25f }, whole, {}, 0 },
        { "backdrop of part of the widget", 1.0f, { 1.0f, 1.0f }, { 10.0f, 5.0f, 60.0f, 40.0f }, {}, 0 },
        { "opaque plain off the tiles", 1.0f, {}, whole, juce::Rectangle<float> (5.0f, 3.0f, 101.0f, 70.0f), 255 },
        { "translucent plain between pixels", 2.0f, {}, whole, juce::Rectangle<float> (3.25f, 6.5f, 100.5f, 60.75f), 140 },
        { "plain past the widget", 1.0f, {}, whole, juce::Rectangle<float> (-4.0f, -4.0f, 200.0f, 100.0f), 200 },
        { "plain too small for a tile", 1.0f, {}, whole, juce::Rectangle<float> (20.0f, 20.0f, 9.0f, 9.0f), 255 },
    };
    for (const bool light : { false, true })
        for (const auto& c : cases)
        {
            canvastest::resetLook();
            applyTheme (light ? 1 : 0, juce::Colour (0xFFFF5B5B));
            // Rows with a rectangle of their own take the accent at the row's alpha. The others
            // take rectangle and colour from the backdrop, so the alpha of 0 in those rows is not
            // used.
            const auto plain = c.plain ? std::optional<StaticLayer::Plain> ({ *c.plain, theme().accent.withAlpha (c.alpha) }) : widgetBackdropPlain (c.area);
            // An assertion that ends the test, because the optional is dereferenced further down.
            ASSERT_TRUE (plain.has_value()) << c.name;
            const auto straight = onCanvas (c.scale, c.offset, [&] (juce::Graphics& g)
            {
                g.reduceClipRegion (c.area.getSmallestIntegerContainer());
                if (c.plain)
                {
                    // The plain goes down first and the rest over it, the order the layer has to
                    // reproduce although it fills the plain itself.
                    g.setColour (plain->colour);
                    g.fillRect (plain->area);
                    paintOverBackdrop (g, c.area);
                }
                else
                {
                    paintUnder (g, false, c.area);
                }
            });
            // Leaves the plain out. For a backdrop it paints just the ends; with a plain of the
            // row's own it paints nothing below the guide, ring and label. Filling the plain here
            // as well would lay a translucent one down twice.
            const auto painter = [&c] (juce::Graphics& g, bool)
            {
                if (! c.plain)
                    fillWidgetBackdropEnds (g, c.area);
                paintOverBackdrop (g, c.area);
            };
            // the same layer painting its plain into the picture: a composite's rounding apart, the same pixels
            StaticLayer layer, paintingThePlain;
            const auto keptWithThePlain = onCanvas (c.scale, c.offset, [&] (juce::Graphics& g)
            {
                // No plain is passed to this layer; its painter fills the rectangle inside the
                // picture instead.
                paintingThePlain.draw (g, c.area, 0, [&] (juce::Graphics& lg, bool)
                {
                    lg.setColour (plain->colour);
                    lg.fillRect (plain->area);
                    painter (lg, false);
                });
            });
            for (int frame = 0; frame < 2; ++frame)
            {
                const auto kept = onCanvas (c.scale, c.offset, [&] (juce::Graphics& g) { layer.draw (g, c.area, 0, painter, plain); });
                EXPECT_LE (widgettest::largestDifference (kept, straight), 2) << c.name << (light ? " light" : " dark") << " frame " << frame;
                EXPECT_LE (widgettest::largestDifference (kept, keptWithThePlain), 1) << c.name << (light ? " light" : " dark") << " frame " << frame;
                // Cases 0 and 5, the whole backdrop and the translucent plain between pixels,
                // found by address. That works because the loop takes the rows by reference, and a
                // row put in before the sixth would shift the choice.
                if (frame == 0 && (&c == cases || &c == cases + 5))
                    testsupport::savePicture (kept, juce::String ("static-layer-plain-") + juce::String (&c == cases ? "backdrop" : "between-pixels")
                                                        + (light ? "-light.png" : "-dark.png"));
            }
        }
}

TEST (StaticLayer, APlainWithOrWithoutAReachShowsWhatPaintingStraightShows)
{
    struct Case
    {
        const char* name;
        float scale;
        bool pathClip;   // a clip the blit cannot go by tiles through
        juce::Rectangle<float> ring;   // the ring of the painting before the one compared
        // True unless a row says otherwise, so only the rows without a reach spell it out.
        bool withReach = true;
    };
    const juce::Rectangle<float> whole { 0.0f, 0.0f, (float) layerWidth, (float) layerHeight };
    const Case cases[] = {
        { "first painting", 1.0f, false, {} },
        { "at scale 2", 2.0f, false, {} },
        { "under a round clip", 1.0f, true, {} },
        { "at scale 2 under a round clip", 2.0f, true, {} },
        { "painted anew at the same size", 1.0f, false, whole.reduced (4.0f, 25.0f) },
        { "painted anew under a round clip", 1.0f, true, whole.reduced (4.0f, 25.0f) },
        { "without a reach", 1.0f, false, {}, false },
        { "without a reach under a round clip", 1.0f, true, {}, false },
        { "without a reach painted anew under a round clip", 1.0f, true, whole.reduced (4.0f, 25.0f), false },
    };
    // the ring and the fill inside it, the guide and the label, each within a rectangle
    const auto reachOf = [] (juce::Rectangle<float> ring, bool withReach) -> StaticLayer::Reach
    {
        // An empty function stands for no reach given.
        if (! withReach)
            return {};
        // The ring is captured by value, since the function is called after reachOf has returned
        // and its parameter is gone.
        return [ring]
        {
            // Each rectangle has to hold all that is drawn there, smoothing included. The ring's
            // line of 1.4 goes 0.7 beyond its outline, within the 2 added, and the guide at y 40
            // to 41 lies within 39 to 42.
            return std::vector { ring.expanded (2.0f), juce::Rectangle<float> (0.0f, (float) layerHeight / 2.0f - 1.0f, (float) layerWidth, 3.0f),
                                 juce::Rectangle<float> ((float) layerWidth, 14.0f) };
        };
    };
    const auto paintRing = [] (juce::Graphics& g, juce::Rectangle<float> ring)
    {
        g.setColour (theme().accent);
        g.drawEllipse (ring, 1.4f);
        g.setColour (theme().plotBackground);   // whole tiles of one colour over the plain
        g.fillRect (ring.reduced (8.0f));
        g.setColour (theme().outline.withAlpha ((juce::uint8) 128));
        g.fillRect (0.0f, (float) layerHeight / 2.0f, (float) layerWidth, 1.0f);
        g.setColour (theme().textMuted);
        g.setFont (11.0f);
        g.drawText ("-20", juce::Rectangle<float> ((float) layerWidth, 14.0f), juce::Justification::centredLeft, false);
    };
    // A ring at (40, 20), 40 by 40. The earlier one of the repainting cases is at (4, 25), 112 by
    // 30, so it leaves marks left and right of this one's reach, which have to be gone after the
    // second painting.
    const auto ring = whole.reduced (40.0f, 20.0f);   // the plain beside it out of the reach
    for (const bool light : { false, true })
        for (const auto& c : cases)
        {
            canvastest::resetLook();
            applyTheme (light ? 1 : 0, juce::Colour (0xFFFF5B5B));
            const auto plain = widgetBackdropPlain (whole);
            ASSERT_TRUE (plain.has_value());
            const auto clipped = [&c] (juce::Graphics& g)
            {
                if (c.pathClip)
                {
                    // Set after onCanvas has put its transform in place, so the ellipse grows with
                    // the scale and touches the widget's four sides.
                    juce::Path round;
                    round.addEllipse (0.0f, 0.0f, (float) layerWidth, (float) layerHeight);
                    g.reduceClipRegion (round);
                }
            };
            const auto straight = onCanvas (c.scale, {}, [&] (juce::Graphics& g)
            {
                clipped (g);
                fillWidgetBackdrop (g, whole);
                paintRing (g, ring);
            });
            StaticLayer layer;
            // Paints the other ring under key 1. The frames below use key 0 with the same area and
            // scale, so the first of them has to paint anew at an unchanged size.
            if (! c.ring.isEmpty())
                onCanvas (c.scale, {}, [&] (juce::Graphics& g)
                {
                    layer.draw (g, whole, 1, [&] (juce::Graphics& lg, bool) { fillWidgetBackdropEnds (lg, whole); paintRing (lg, c.ring); }, plain,
                                reachOf (c.ring, c.withReach));
                });
            // Frame 0 paints, over an earlier picture if the row has a ring, and frame 1 shows
            // what was kept. A trace of the old ring would show in either.
            for (int frame = 0; frame < 2; ++frame)
            {
                const auto kept = onCanvas (c.scale, {}, [&] (juce::Graphics& g)
                {
                    clipped (g);
                    layer.draw (g, whole, 0, [&] (juce::Graphics& lg, bool) { fillWidgetBackdropEnds (lg, whole); paintRing (lg, ring); }, plain,
                                reachOf (ring, c.withReach));
                });
                EXPECT_LE (widgettest::largestDifference (kept, straight), 2) << c.name << (light ? " light" : " dark") << " frame " << frame;
            }
        }
}
