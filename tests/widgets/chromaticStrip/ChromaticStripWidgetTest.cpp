/*
 * Checks the chromatic strip widget through a harness that sets its size and look, feeds it notes
 * and paints it to an image. The tests hold two views of one state against each other: what the
 * inner strip reports (geometry, root, lit pitch classes, names) and which pixels appear at the
 * places that geometry gives. Notes arrive through the harness, or as a snapshot passed straight
 * to the widget. The glow is an app-wide setting, so a strip's look has to be applied again before
 * its geometry is read.
 */
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/chromaticStrip/ChromaticStripWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// Owns one harness with one widget, so a test can keep several strips of different looks side by
// side. The strip is handed out as const; changes go through the widget.
struct Strip
{
    // The default size leaves the strip 359 x 73 px, because it sits 4 px inside the widget on
    // each side.
    explicit Strip (Look look = {}, int width = 367, int height = 81) : harness ("chromaticStrip", look)
    {
        harness.setSize (width, height);
    }

    ChromaticStripWidget& widget() { return harness.as<ChromaticStripWidget>(); }
    const ChromaticStrip& strip() { return widget().getStrip(); }

    /** Under this strip's look: the glow is app-wide and the last harness made set it. */
    ChromaticStrip::Geometry geometry()
    {
        // Without this call an earlier strip would be measured under a later one's look: in the
        // first test the glowing strip would report the plain strip's margin of 0 instead of 10.
        applyLook (harness.look);
        return strip().geometry();
    }

    /** A cell in the widget's coordinates. */
    juce::Rectangle<float> cell (int pitchClass)
    {
        // The geometry is relative to the strip, so the strip's position, (4, 4) at the default
        // size, is added to reach painted pixels.
        return geometry().cell (pitchClass) + strip().getPosition().toFloat();
    }

    juce::Colour centreOf (const juce::Image& image, int pitchClass)
    {
        const auto centre = cell (pitchClass).getCentre().roundToInt();
        return image.getPixelAt (centre.x, centre.y);
    }

    WidgetHarness harness;
};

bool isTransparent (juce::Colour colour)
{
    return colour.getAlpha() == 0;
}
} // namespace

TEST (ChromaticStripWidget, TwelveCellsWithThreePixelGapsAboveTheLabelRow)
{
    Strip glowing ({ .glow = true }), plain ({ .glow = false });
    EXPECT_EQ (glowing.strip().getBounds(), juce::Rectangle<int> (4, 4, 359, 73));

    const auto withGlow = glowing.geometry();
    EXPECT_EQ (withGlow.labelHeight, 16);
    EXPECT_EQ (withGlow.glowMargin, 10);
    // Of the 73 px inside, 16 go to the labels and 10 to the margin, which leaves 47. Across,
    // eleven gaps of 3 px take 33 of the 359 px and the twelve cells share the other 326, about
    // 27.17 px each.
    EXPECT_FLOAT_EQ (withGlow.cellHeight, 47.0f);
    EXPECT_FLOAT_EQ (withGlow.cellWidth, (359.0f - 33.0f) / 12.0f);
    for (int pitchClass = 1; pitchClass < 12; ++pitchClass)
        EXPECT_NEAR (withGlow.cell (pitchClass).getX() - withGlow.cell (pitchClass - 1).getRight(), 3.0f, 1e-3f) << pitchClass;
    EXPECT_FLOAT_EQ (withGlow.cell (0).getX(), 0.0f);
    EXPECT_NEAR (withGlow.cell (11).getRight(), 359.0f, 1e-3f) << "no outer margin";

    // without glow the cells move to the top edge and grow by the margin
    const auto withoutGlow = plain.geometry();
    EXPECT_EQ (withoutGlow.glowMargin, 0);
    EXPECT_FLOAT_EQ (withoutGlow.cell (0).getY(), 0.0f);
    EXPECT_FLOAT_EQ (withoutGlow.cellHeight, 57.0f);

    // the margin and the label row are limited
    Strip tall ({ .glow = true }, 367, 500);
    // A height of 500 leaves 492 px inside, where the label row stops at 40 and the margin at 24.
    // A height of 26 leaves 18 px, where they hold at 12 and 4 and the cells keep only 2 px.
    EXPECT_EQ (tall.geometry().labelHeight, 40);
    EXPECT_EQ (tall.geometry().glowMargin, 24);
    Strip low ({ .glow = true }, 367, 26);
    EXPECT_EQ (low.geometry().labelHeight, 12);
    EXPECT_EQ (low.geometry().glowMargin, 4);
}

TEST (ChromaticStripWidget, TheSoundingPitchClassesAndTheRootAreLit)
{
    Strip lit ({ .glow = false });
    lit.harness.notes ({ 60, 64, 67, 71 }, {});
    EXPECT_EQ (lit.strip().getRoot(), 0);
    EXPECT_EQ (lit.strip().getPitchClasses(), (std::vector<int> { 0, 4, 7, 11 }));

    const auto image = lit.harness.paint();
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        // The expected colour comes from the strip's own answer, so this loop only ties the pixels
        // to isLit. The fixed checks on 7 and 9 below tie isLit to the notes.
        const auto expected = lit.strip().isLit (pitchClass) ? theme().accent : theme().controlBackground;
        EXPECT_EQ (lit.centreOf (image, pitchClass), expected) << pitchClass;
    }
    EXPECT_TRUE (lit.strip().isLit (7));
    EXPECT_FALSE (lit.strip().isLit (9));

    // notes without a chord: every sounding pitch class, no root
    lit.harness.notes ({ 62, 74 }, {});
    // 62 and 74 are both D, so one pitch class sounds. The -1 stands for no root and must not
    // light a cell, such as C at 0.
    EXPECT_EQ (lit.strip().getRoot(), -1);
    EXPECT_TRUE (lit.strip().isLit (2));
    EXPECT_FALSE (lit.strip().isLit (0));

    // a root that does not sound is lit like the others
    NoteSnapshot snapshot;
    snapshot.pitchClasses = { 4, 7 };
    snapshot.chordRoot = 0;
    lit.widget().onNotes (snapshot);
    EXPECT_EQ (lit.centreOf (lit.harness.paint(), 0), theme().accent);

    // silence: twelve unlit cells
    lit.harness.notes ({}, {});
    const auto silent = lit.harness.paint();
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
        EXPECT_EQ (lit.centreOf (silent, pitchClass), theme().controlBackground) << pitchClass;
}

TEST (ChromaticStripWidget, TheGlowLightsAroundLitCellsAndNeverOnThem)
{
    // amount 0 keeps the glow's geometry without its light
    Strip faint ({ .glow = true, .glowAmount = 0.0f }), bright ({ .glow = true });
    // Both strips get the same notes, so their images can differ only by the light of the glow.
    for (auto* strip : { &faint, &bright })
        strip->harness.notes ({ 62, 69 }, {});   // D and A, far apart
    const auto without = faint.harness.paint();
    const auto with = bright.harness.paint();

    for (const int pitchClass : { 2, 9 })
    {
        const auto cell = bright.cell (pitchClass);
        EXPECT_EQ (differingPixels (with, without, cell.toNearestInt()), 0) << pitchClass;
        // above the cell, in the margin, the glow shows
        const juce::Rectangle<int> margin ((int) cell.getX() + 2, 5, (int) cell.getWidth() - 4, (int) cell.getY() - 6);
        // The probed area starts one row below the strip's top edge and ends one row short of the
        // cell: with the cell's top at 14 it covers rows 5 to 12. It also leaves out 2 px at
        // either side.
        EXPECT_GT (differingPixels (with, without, margin), 0) << pitchClass;
    }
    // and nothing glows with nothing lit
    faint.harness.notes ({}, {});
    bright.harness.notes ({}, {});
    EXPECT_EQ (differingPixels (faint.harness.paint(), bright.harness.paint(), with.getBounds()), 0);
}

TEST (ChromaticStripWidget, AStripWithoutRoomForItsCellsDrawsNothing)
{
    struct Row { int width, height; bool glow, draws; };
    // Widths turn on 8 px of inset plus 33 px of gaps: 42 leaves 1 px to share among twelve cells,
    // and that still counts as room. Heights turn on the smallest label row, 12, and the smallest
    // margin, 4: 25 leaves 17 px inside, one more than both take, while 24 without glow leaves 4
    // px for the cells.
    const Row rows[] = {
        { 40, 81, true, false },     // 32 px inside: cells of negative width
        { 41, 81, true, false },     // 33 px: cells of no width
        { 42, 81, true, true },
        { 367, 24, true, false },    // the margin and the label row take all 16 px
        { 367, 25, true, true },
        { 367, 24, false, true },    // without glow there is room again
        { 367, 0, true, false },
        { 0, 81, true, false },
        { 8, 8, true, false },
    };
    for (const auto& row : rows)
    {
        Strip strip ({ .glow = row.glow }, row.width, row.height);
        strip.harness.notes ({ 60, 64, 67, 71 }, {});
        EXPECT_EQ (strip.geometry().hasCells(), row.draws) << row.width << " x " << row.height;
        const auto image = strip.harness.paint();
        // Blank means that the transparent pixels are as many as all pixels, so an image without
        // pixels counts as blank too (0 equals 0).
        const auto blank = countPixels (image, image.getBounds(), isTransparent) == image.getWidth() * image.getHeight();
        EXPECT_EQ (blank, ! row.draws) << row.width << " x " << row.height;
    }
}

TEST (ChromaticStripWidget, NamesAreSpelledInTheWidgetsKeyAndScheme)
{
    Strip strip;
    // Held by reference, so the loop below sees the names change after each new key or scheme.
    const auto& names = strip.strip().getNames();
    EXPECT_EQ (juce::StringArray (names.data(), 12).joinIntoString (" "), "C Db D Eb E F Gb G Ab A Bb B");

    struct Row { int keyIndex, scheme; int pitchClass; juce::String name; };
    // The major keys here are numbered by the pitch class of their tonic: 4 is E, 5 is F, 6 is F#.
    // Pitch class 10 appears under two keys to show both spellings. Each row sets key and scheme
    // together, so none depends on the row before it.
    const Row rows[] = {
        { 5, 0, 10, "Bb" },          // F major
        { 4, 0, 10, "A#" },          // E major
        { 6, 0, 5, "E#" },           // F# major
        { 0, 1, 2, juce::String::fromUTF8 ("R\xc3\xa9") },
        { 0, 2, 11, "Ti" },
    };
    for (const auto& row : rows)
    {
        strip.widget().setKeyIndex (row.keyIndex);
        strip.widget().setNoteNames (row.scheme);
        EXPECT_EQ (strip.strip().getKeyIndex(), row.keyIndex);
        EXPECT_EQ (names[(size_t) row.pitchClass], row.name) << row.keyIndex << " / " << row.scheme;
    }

    // the labels are drawn in the dim text colour under the cells
    strip.widget().setNoteNames (0);
    const auto image = strip.harness.paint();
    // With a label row of 16 px this covers rows 61 to 76, just above the 4 px inset at the
    // bottom.
    const auto labels = juce::Rectangle<int> (0, 81 - 4 - strip.geometry().labelHeight, 367, strip.geometry().labelHeight);
    // Glyph edges are partly transparent, so only pixels more than half opaque count, and their
    // alpha is dropped before the colour is compared.
    const auto dimText = [] (juce::Colour c) { return c.getAlpha() > 0x80 && canvastest::coloursNear (c.withAlpha (1.0f), theme().textMuted, 12); };
    EXPECT_GT (countPixels (image, labels, dimText), 30);

    strip.widget().setFontFamily ("DejaVu Sans");
    EXPECT_EQ (strip.strip().getFontFamily(), "DejaVu Sans");
}

TEST (ChromaticStripWidget, ItHasNoSettingsOfItsOwn)
{
    Strip strip;
    EXPECT_TRUE (strip.widget().usesMidiDevice());
    EXPECT_TRUE (strip.widget().hasNoteNameOption());
    EXPECT_EQ (strip.widget().createSettingsEditor ({}), nullptr);

    // A bare element goes in, and none of the widget's own attributes may come out when the layout
    // is written again.
    const LayoutRoundTrip trip ("chromaticStrip", juce::XmlElement ("Widget"));
    ASSERT_NE (dynamic_cast<ChromaticStripWidget*> (trip.restored), nullptr);
    EXPECT_TRUE (kindAttributes (trip.rewrittenWidget()).empty());
}
