/*
 * Renders the pad grid off screen and samples the pixels. Each test builds a grid with a chosen
 * look, colour map and sounding chord, paints it to an image and compares single pixels, or counts
 * differing ones, against theme colours or a second image. The last two tests write pictures for
 * the eye instead of asserting.
 */
#include "tests/engine/devices/midi/FakeMidiDevices.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/padGrid/PadGridGeometry.h"
#include "widgets/padGrid/PadGridWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
/** A 4 x 4 grid from C4 at the default size, its labels named, with the notes sounding at 96. */
struct SoundingPads
{
    // The notes are announced last, after size, base note and map are settled and the velocities
    // are in place for the grid to read.
    SoundingPads (Look look, int mapId, juce::Array<int> sounding) : harness ("padGrid", look)
    {
        harness.setSize (367, 323);
        // Pad i then plays 60 + i, so the 16 pads cover notes 60 to 75 and a test can turn a pad
        // index into a note by adding 60.
        pads().setBaseNote (60);
        pads().setLabels (2);
        pads().applyColourMap (mapId);
        for (const auto note : sounding)
            harness.services.velocities[(size_t) note] = 96;
        harness.notes (sounding, sounding);
    }

    PadGridWidget& pads() { return harness.as<PadGridWidget>(); }
    juce::Image paint() { return harness.paint (theme().canvasBackground); }

    WidgetHarness harness;
};
} // namespace

TEST (PadGridPictures, SoundingNotesLightTheirPadsAndIdlePadsKeepTheirGradient)
{
    // Glow stays off in both because it spills past a pad's edge and would tint the idle
    // neighbours that are compared below.
    SoundingPads silent ({ .glow = false }, 0, {}), sounding ({ .glow = false }, 0, cMajorSeventh);
    const auto idle = silent.paint(), lit = sounding.paint();
    const PadGridGeometry geometry (367.0f, 323.0f, 4, 4);
    const auto level = 96.0f / 127.0f;

    for (int i = 0; i < 16; ++i)
    {
        const auto square = geometry.padSquare (i);
        // low in the pad, under the label
        const juce::Point<int> probe ((int) square.getCentreX(), (int) (square.getY() + 0.85f * square.getHeight()));
        if (cMajorSeventh.contains (60 + i))
        {
            // At velocity 96 the level is 0.756, so the blend is 0.88 x 0.756 + 0.12 = 0.785 of
            // the way from panel to accent.
            const auto expected = theme().controlBackground.interpolatedWith (theme().accent, 0.88f * level + 0.12f);
            EXPECT_TRUE (canvastest::coloursNear (lit.getPixelAt (probe.x, probe.y), expected, 1)) << 60 + i;
        }
        else
        {
            // Exact equality, without a tolerance: a sounding neighbour must leave an idle pad's
            // pixels untouched.
            EXPECT_EQ (lit.getPixelAt (probe.x, probe.y), idle.getPixelAt (probe.x, probe.y)) << 60 + i;
        }
    }

    // idle pads run from the raised panel at the top to the panel at the bottom
    const auto square = geometry.padSquare (1).getSmallestIntegerContainer();
    // The centre column keeps clear of the rounded corners. Three pixels inside each edge the
    // gradient has already moved a little, hence the tolerance of 2.
    const auto top = idle.getPixelAt (square.getCentreX(), square.getY() + 3);
    const auto bottom = idle.getPixelAt (square.getCentreX(), square.getBottom() - 3);
    EXPECT_TRUE (canvastest::coloursNear (top, theme().hoverBackground, 2));
    EXPECT_TRUE (canvastest::coloursNear (bottom, theme().controlBackground, 2));
}

TEST (PadGridPictures, TheGlowLightsAroundLitPadsOnly)
{
    SoundingPads plain ({ .glow = false }, 0, { 60 }), glowing ({ .glow = true }, 0, { 60 }), silent ({ .glow = true }, 0, {});
    const auto without = plain.paint(), with = glowing.paint(), idle = silent.paint();
    const auto pad0 = PadGridGeometry (367.0f, 323.0f, 4, 4).padSquare (0).getSmallestIntegerContainer();
    // The strip left of pad 0 lies outside the grid's pads, so a difference there comes from the
    // glow and not from the pad's own colour.
    EXPECT_GT (differingPixels (without, with, { 0, pad0.getY(), pad0.getX(), pad0.getHeight() }), 100) << "left of the lit pad";
    EXPECT_EQ (differingPixels (idle, without, { 0, 0, 367, pad0.getY() - 20 }), 0) << "nothing lit far above";
}

TEST (PadGridPictures, EveryStandardSizePaints)
{
    const auto sizes = standardSizes ("padGrid");
    EXPECT_EQ (sizes[1].width, 77);
    EXPECT_EQ (sizes[1].height, 52);
    EXPECT_EQ (sizes[2].width, 367);
    EXPECT_EQ (sizes[2].height, 323);

    for (const bool light : { false, true })
        for (const auto& size : sizes)
            for (const auto side : { 1, 8 })
            {
                SoundingPads pads ({ .light = light, .glow = true }, 1, cMajorSeventh);
                // With 8 x 8 the top pad plays 60 + 63 = 123, still within MIDI range, so the base
                // of 60 needs no lowering.
                pads.pads().setGridSize (side, side);
                pads.pads().setLabels (1);
                pads.harness.setSize (size.width, size.height);
                const auto image = pads.paint();
                // jmax covers a size of zero width, for which an image one pixel wide is expected.
                EXPECT_EQ (image.getWidth(), juce::jmax (1, size.width)) << size.name;
            }
}

//==============================================================================
// Pictures for a person to look at.

TEST (PadGridPictures, WriteCMajorSeventhInAccentAndMagma)
{
    struct Picture { const char* name; int mapId; };
    for (const auto picture : { Picture { "pad-grid-cmaj7-accent", 0 }, Picture { "pad-grid-cmaj7-magma", 1 } })
    {
        savePicturesInBothThemes (picture.name, [&] (bool light)
        {
            SoundingPads pads ({ .light = light, .glow = true }, picture.mapId, cMajorSeventh);
            pads.harness.services.velocities[64] = 60;   // one pad softer than the others
            // Announcing a different set first makes the chord that follows a change, because
            // repeating the same notes does not repaint the grid. The softer velocity is then
            // picked up with it.
            pads.harness.notes ({ 60 }, {});
            pads.harness.notes (cMajorSeventh, cMajorSeventh);
            return pads.paint();
        });
    }
}

TEST (PadGridPictures, WriteWaitingForDevice)
{
    // No input is added to the fakes, so the device chosen below cannot be found and the grid
    // shows its waiting notice. They are declared ahead of the widgets and so outlive them.
    FakeMidiDevices fakes;
    fakes.install();
    savePicturesInBothThemes ("pad-grid-waiting-for-device", [] (bool light)
    {
        SoundingPads pads ({ .light = light, .glow = true }, 0, cMajorSeventh);
        pads.pads().setMidiDevice ("gone-1", "Studio Pads");
        pads.pads().setLabels (1);
        return pads.paint();
    });
}
