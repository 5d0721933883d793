/*
 * Paints beat bars in chosen states and checks the pixels. The fixture sets the metronome before
 * painting, and the layout computed from the same metronome tells the tests where cells and ticks
 * lie. Plain fills are compared with exact colours and blended ones with a small tolerance. Glow
 * and text have no single colour to expect, so two paintings that differ in one setting are
 * compared within a region: many differing pixels where the setting acts, none elsewhere. The last
 * test makes pictures for viewing.
 */
#include "engine/dsp/Metronome.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/beatBar/BeatBarLayout.h"
#include "widgets/beatBar/BeatBarWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// Opaque, so a lit cell can be compared with it exactly; translucent uses take their alpha at the
// place of use.
const juce::Colour beatGreen { 0xFF3DDC8A };

/** A beat bar at 458 x 81 over the canvas colour, its metronome at a time signature and beat. */
struct BeatBarPicture
{
    // The beat and bar count from zero: bar 2 with beat 1 is the second beat of the third bar. The
    // fraction is left alone, and the tests expecting full colours rely on it standing at the
    // start of the beat.
    BeatBarPicture (Look look, int numerator, int subdivision, int beat, bool running = true) : harness ("beatBar", look)
    {
        harness.setSize (458, 81);
        auto& metronome = harness.services.metronome;
        metronome.setTimeSignature (numerator, 8);
        metronome.subdivision = subdivision;
        metronome.setRunning (running);
        metronome.beat = beat;
        metronome.bar = 2;
        metronome.shownBpm = 96.0;
    }

    BeatBarWidget& widget() { return harness.as<BeatBarWidget>(); }

    // Computed for 458 x 81 whatever size the harness has now, so its cells match the painting
    // only while the constructor's size is kept.
    BeatBarLayout layout()
    {
        const auto shown = widget().readBeat();
        // Either readout alone reserves the bottom row, so hiding one of the two moves no cell.
        return BeatBarLayout::compute (458, 81, shown.beats, shown.subdivision, widget().getShowBar() || widget().getShowBpm());
    }

    juce::Image paint() { return harness.paint (theme().canvasBackground); }

    WidgetHarness harness;
};

juce::Point<int> centreOf (juce::Rectangle<float> area)
{
    return area.getCentre().toInt();
}
} // namespace

TEST (BeatBarPictures, FourFourLightsTheDownbeatInTheAccentAndTheOthersGreen)
{
    for (const bool light : { false, true })
    {
        for (const int beat : { 0, 1, 2, 3 })
        {
            BeatBarPicture bar ({ .light = light, .glow = false }, 4, 1, beat);
            const auto image = bar.paint();
            const auto layout = bar.layout();
            EXPECT_EQ (layout.tickCount, 0);
            for (int u = 0; u < 4; ++u)
            {
                const auto at = centreOf (layout.cell (u));
                // With beat 2, cell 2 is green and cells 0, 1 and 3 have the panel colour; with
                // beat 0, cell 0 takes the accent.
                const auto expected = u != beat ? theme().controlBackground : u == 0 ? theme().accent : beatGreen;
                EXPECT_EQ (image.getPixelAt (at.x, at.y), expected) << (light ? "light" : "dark") << " beat " << beat << " cell " << u;
            }
        }
    }
}

TEST (BeatBarPictures, SevenEightInThreesDrawsTwentyOneTicksEveryThirdInDimText)
{
    BeatBarPicture bar ({ .glow = false }, 7, 3, 2);
    const auto image = bar.paint();
    const auto layout = bar.layout();
    // 7 beats x 3 clicks. Fatal, because the loop below reads 21 ticks by index.
    ASSERT_EQ (layout.tickCount, 21);
    for (int i = 0; i < 21; ++i)
    {
        const auto at = centreOf (layout.tick (i));
        // Ticks 0, 3, 6 and so on to 18 start a beat. The outline colour is laid over the canvas
        // first because the painted pixel is that blend.
        const auto expected = i % 3 == 0 ? theme().textMuted : theme().canvasBackground.overlaidWith (theme().outline);
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (at.x, at.y), expected, 2)) << "tick " << i;
    }
    // between two ticks the canvas shows
    const auto between = layout.tick (1).getRight() + 0.25f * layout.tickPitch;
    // A tick is half a pitch wide, so a quarter pitch past its right edge is the middle of the
    // gap. With a pitch of 446 / 21 = 21.24, tick 1 ends at 37.9 and the probe falls at 43.
    EXPECT_EQ (image.getPixelAt ((int) between, centreOf (layout.tick (1)).y), theme().canvasBackground);
}

TEST (BeatBarPictures, WithoutGlowTheCurrentCellHasAHaloAndWithGlowItGlowsInstead)
{
    for (const int style : { 0, 1 })
    {
        // The same beat in three states. The stopped bar lights no cell, which makes it the
        // baseline the other two are compared with.
        BeatBarPicture plain ({ .glow = false }, 4, 1, 1), glowing ({ .glow = true }, 4, 1, 1),
                       stopped ({ .glow = true }, 4, 1, 1, false);
        for (auto* bar : { &plain, &glowing, &stopped })
            bar->widget().setStyle (style);
        const auto withHalo = plain.paint(), withGlow = glowing.paint(), idle = stopped.paint();
        const auto cell = plain.layout().cell (1);

        // just left of the cell (blocks) or of the dot (dots), at mid height
        const auto dotLeft = cell.getCentreX() - 0.4f * juce::jmin (cell.getWidth(), cell.getHeight());
        // A dot's radius is 0.4 of the cell's shorter side. The 1 taken off after truncation puts
        // the probe on the pixel outside the shape, where the halo lies.
        const auto probe = juce::Point<int> ((int) (style == 0 ? cell.getX() : dotLeft) - 1, (int) cell.getCentreY());
        // Alpha 0x38 is 56 / 255, about 22 percent, for blocks and 0x40 about 25 percent for dots.
        // The cast picks the 8-bit overload over the one taking a float.
        const auto halo = theme().canvasBackground.overlaidWith (beatGreen.withAlpha ((juce::uint8) (style == 0 ? 0x38 : 0x40)));
        EXPECT_TRUE (canvastest::coloursNear (withHalo.getPixelAt (probe.x, probe.y), halo, 3)) << "style " << style;
        EXPECT_EQ (idle.getPixelAt (probe.x, probe.y), theme().canvasBackground) << "stopped: no halo, style " << style;

        // the glow lights the canvas around the cell beyond the halo's reach, and not around
        // the cells that are not current
        const auto beyondHalo = style == 0 ? juce::Rectangle<int> (probe.x - 8, probe.y - 5, 6, 10)
                                           : juce::Rectangle<int> (probe.x - 18, probe.y - 5, 10, 10);
        // The region holds 60 pixels for blocks and 100 for dots, so more than 30 means a spread
        // of light and not a stray edge pixel.
        EXPECT_GT (differingPixels (withGlow, idle, beyondHalo), 30) << "style " << style;
        EXPECT_EQ (differingPixels (withHalo, idle, beyondHalo), 0) << "style " << style;
        // The strip left of the first cell, over the full height: the light of cell 1 must not
        // reach it.
        EXPECT_EQ (differingPixels (withGlow, idle, { 0, 0, (int) plain.layout().cell (0).getX() - 1, 81 }), 0) << "style " << style;

        // the cell itself keeps its fill over the glow
        const auto centre = centreOf (cell);
        EXPECT_EQ (withGlow.getPixelAt (centre.x, centre.y), beatGreen) << "style " << style;
    }
}

TEST (BeatBarPictures, ReadoutsAreDrawnOnTheirSideOfTheBottomRow)
{
    // A new picture for each combination. One readout is on in all three, so the row stays
    // reserved and the pictures differ by text alone.
    const auto paintWith = [] (bool bar, bool bpm)
    {
        BeatBarPicture picture ({ .glow = false }, 4, 1, 1);
        picture.widget().setShowBar (bar);
        picture.widget().setShowBpm (bpm);
        return picture.paint();
    };
    const auto both = paintWith (true, true), barOnly = paintWith (true, false), bpmOnly = paintWith (false, true);
    // The readout row at this size, with 200 px taken from each end: x 6 to 206 and 252 to 452.
    // The 46 px between them are not compared.
    const juce::Rectangle<int> row (6, 60, 446, 15), left = row.withWidth (200), right = row.withTrimmedLeft (246);
    EXPECT_GT (differingPixels (both, bpmOnly, left), 20) << "the bar readout on the left";
    // Hiding the bar readout must not shift the tempo.
    EXPECT_EQ (differingPixels (both, bpmOnly, right), 0);
    EXPECT_GT (differingPixels (both, barOnly, right), 20) << "the tempo on the right";
    EXPECT_EQ (differingPixels (both, barOnly, left), 0);
}

TEST (BeatBarPictures, EveryStandardSizePaintsInBothStyles)
{
    const auto sizes = standardSizes ("beatBar");
    EXPECT_EQ (sizes[1].width, 38);
    EXPECT_EQ (sizes[1].height, 26);
    EXPECT_EQ (sizes[2].width, 458);
    EXPECT_EQ (sizes[2].height, 81);

    for (const bool light : { false, true })
        for (const int style : { 0, 1 })
            for (const auto& size : sizes)
            {
                // A crowded case: 16 cells, 64 ticks and the last cell lit, so even the smallest
                // size has to cope with all of them.
                BeatBarPicture bar ({ .light = light, .glow = true }, 16, 4, 15);
                bar.widget().setStyle (style);
                bar.harness.setSize (size.width, size.height);
                const auto image = bar.harness.paint();
                // A width of 0 still expects an image one pixel wide.
                EXPECT_EQ (image.getWidth(), juce::jmax (1, size.width)) << size.name;
            }
}

//==============================================================================
// Pictures for a person to look at: 7/8 in threes on the third beat of bar 3.

TEST (BeatBarPictures, WriteSevenEightOnItsThirdBeat)
{
    struct Picture { const char* name; int style; bool glow; };
    for (const auto picture : { Picture { "beat-bar-7-8-blocks", 0, true }, Picture { "beat-bar-7-8-dots", 1, true },
                                Picture { "beat-bar-7-8-blocks-no-glow", 0, false } })
    {
        savePicturesInBothThemes (picture.name, [&] (bool light)
        {
            BeatBarPicture bar ({ .light = light, .glow = picture.glow }, 7, 3, 2);
            // Part way into the beat, so the lit cell is shown slightly dimmed.
            bar.harness.services.metronome.fraction = 0.3f;
            bar.widget().setStyle (picture.style);
            return bar.paint();
        });
    }
}
