/*
 * Checks how the chord name widget turns a note snapshot into a symbol and a Roman numeral, and
 * how it lays them out, repaints and stores its mode. Notes reach the widget through the harness
 * or directly through onNotes; key, naming scheme and label mode then decide the texts. Most
 * layout checks read textLines, which gives text, box, font and colour without painting. Label
 * mode 0 shows the symbol, 1 the numeral and 2 both, and it stays set until changed, so the order
 * of calls within a test matters.
 */
#include "canvas/kit/text/TextMeasure.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/chordName/ChordNameWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// B flat, D, F and A flat, from the lowest note up.
const juce::Array<int> bFlatSeventh { 58, 62, 65, 68 };

/** C with an added flat nine over E, as a partial match names it. */
NoteSnapshot cAddedFlatNineOverE()
{
    auto snapshot = NoteSnapshot::fromNotes ({ 52, 60, 61, 67 }, {});
    // The chord is written over whatever fromNotes found, so the test does not depend on chord
    // recognition. 52 is the E in the bass, the lowest of the four notes, and the root in the next
    // line has to agree with the name, C being 0.
    snapshot.chord = { 0, 0, 52, "C(b9)/E", "(b9)" };
    snapshot.chordRoot = 0;
    return snapshot;
}

class ChordNameWidgetTest : public ::testing::Test
{
protected:
    ChordNameWidgetTest()
    {
        // The size for tests that do not set their own. At a height of 162 a single line starts
        // from a font height of 0.6 * 162 = 97.2.
        harness.setSize (367, 162);
    }

    ChordNameWidget& widget() { return harness.as<ChordNameWidget>(); }

    WidgetHarness harness { "chordName" };
};
} // namespace

TEST_F (ChordNameWidgetTest, SymbolAndNumeralFollowTheKeyAndTheScheme)
{
    const auto slashChord = cAddedFlatNineOverE();
    const auto sounding = [] (const juce::Array<int>& notes) { return NoteSnapshot::fromNotes (notes, notes); };
    struct Row { NoteSnapshot snapshot; int keyIndex, scheme; juce::String symbol, numeral; };
    // Numerals count from the tonic of the key. In G major (7) C is five semitones up, giving IV;
    // in A major (9) C is three up and the bass E seven up, giving bIII/V. Key 21 is A minor,
    // where B flat is one semitone up: bII. The numeral leaves out the added flat nine that the
    // symbol keeps. Schemes 1 and 2 write syllables that do not move with the key, so C is still
    // Do in G major.
    const Row rows[] = {
        { sounding (cMajorSeventh), 0, 0, "Cmaj7", "Imaj7" },
        { sounding (cMajorSeventh), 7, 0, "Cmaj7", "IVmaj7" },        // G major
        { sounding (cMajorSeventh), 0, 1, "Domaj7", "Imaj7" },
        { sounding (cMajorSeventh), 7, 2, "Domaj7", "IVmaj7" },
        { sounding ({ 52, 60, 67 }), 0, 0, "C/E", "I/III" },
        { sounding (bFlatSeventh), 0, 0, "Bb7", "bVII7" },
        { sounding (bFlatSeventh), 4, 0, "A#7", "#IV7" },             // E major spells it with sharps
        { sounding (bFlatSeventh), 5, 1, "Sib7", "IV7" },             // F major
        { sounding (bFlatSeventh), 21, 0, "Bb7", "bII7" },            // A minor: from its tonic, whatever the mode
        { slashChord, 0, 0, "C(b9)/E", "I/III" },
        { slashChord, 9, 0, "C(b9)/E", "bIII/V" },                    // A major
        { slashChord, 0, 1, "Do(b9)/Mi", "I/III" },
        { slashChord, 4, 2, "Do(b9)/Mi", "bVI/I" },                   // E major
    };
    // One widget serves all the rows, so each row sets key, scheme and notes anew and nothing is
    // left over from the row before.
    for (const auto& row : rows)
    {
        widget().setKeyIndex (row.keyIndex);
        widget().setNoteNames (row.scheme);
        // The snapshot is handed over directly because harness.notes takes only note lists, which
        // could not carry the chord written by hand.
        widget().onNotes (row.snapshot);
        EXPECT_EQ (widget().getSymbolText(), row.symbol) << row.keyIndex << " / " << row.scheme;
        EXPECT_EQ (widget().getRomanText(), row.numeral) << row.keyIndex << " / " << row.scheme;
    }
}

TEST_F (ChordNameWidgetTest, WithoutAChordEveryModeShowsTwoDashesInTheDimColour)
{
    // No notes, a single note, and one pitch class in three octaves: sounding several keys is not
    // enough for a chord.
    const juce::Array<int> withoutChord[] = { {}, { 60 }, { 48, 60, 72 } };
    for (const auto& notes : withoutChord)
    {
        harness.notes (notes, notes);
        EXPECT_TRUE (widget().getSymbolText().isEmpty());
        EXPECT_TRUE (widget().getRomanText().isEmpty());
        for (const int mode : { 0, 1, 2 })
        {
            widget().setLabelMode (mode);
            const auto lines = widget().textLines();
            // Mode 2 also falls back to one line here, with the full box and the size factor of
            // 0.6 used for a single line, not the split layout.
            ASSERT_EQ (lines.size(), 1u) << mode;
            EXPECT_EQ (lines[0].text, "--");
            EXPECT_EQ (lines[0].colour, theme().textMuted);
            EXPECT_EQ (lines[0].box, widget().getLocalBounds());
            EXPECT_FLOAT_EQ (lines[0].font.getHeight(), 0.6f * 162.0f);

            // painted: the dim colour and nothing in the primary one
            const auto image = harness.paint (theme().canvasBackground);
            // The comparison is exact, so blended pixels at the edges of the glyphs do not count;
            // only those fully in the dim colour do.
            EXPECT_GT (countPixels (image, image.getBounds(), [] (juce::Colour c) { return c == theme().textMuted; }), 50) << mode;
            EXPECT_EQ (countPixels (image, image.getBounds(), [] (juce::Colour c) { return c == theme().textPrimary; }), 0) << mode;
        }
    }
}

TEST_F (ChordNameWidgetTest, ALongSymbolShrinksToTheWidthLessTwelvePixels)
{
    widget().onNotes (cAddedFlatNineOverE());
    const auto symbol = widget().getSymbolText();

    struct Row { int width, height; bool shrinks; };
    const Row rows[] = { { 1200, 162, false }, { 367, 162, false }, { 200, 162, true }, { 120, 162, true },
                         { 77, 26, false }, { 50, 26, true }, { 10, 40, true } };
    for (const auto& row : rows)
    {
        harness.setSize (row.width, row.height);
        const auto lines = widget().textLines();
        ASSERT_EQ (lines.size(), 1u);
        EXPECT_EQ (lines[0].text, symbol);
        EXPECT_EQ (lines[0].colour, theme().textPrimary);
        // The size before fitting. A height of 26 gives 15.6, which the lower limit lifts to 18; a
        // height of 40 gives 24.
        const auto unfitted = juce::jlimit (18.0f, 320.0f, 0.6f * (float) row.height);
        // At a width of 200 the text may take 188 pixels. At a width of 10 the margin would leave
        // -2, so the limit becomes 1.
        const auto limit = (float) juce::jmax (1, row.width - 12);
        if (row.shrinks)
        {
            EXPECT_LT (lines[0].font.getHeight(), unfitted) << row.width;
            // A shrunk line has to fill the limit to within 2 percent, so shrinking much too far
            // fails as well as not shrinking enough.
            EXPECT_NEAR (measureLineWidth (lines[0].font, symbol), limit, 0.02f * limit) << row.width;
        }
        else
        {
            EXPECT_FLOAT_EQ (lines[0].font.getHeight(), unfitted);
            EXPECT_LE (measureLineWidth (lines[0].font, symbol), limit);
        }
    }

    // nothing to fit, no room or no size: the size stays
    const auto font = widget().getFont (40.0f, 600);
    EXPECT_EQ (ChordNameWidget::fitSizeToWidth (font, {}, 40.0f, 10.0f), 40.0f);
    EXPECT_EQ (ChordNameWidget::fitSizeToWidth (font, "Cmaj7", 40.0f, 0.0f), 40.0f);
    EXPECT_EQ (ChordNameWidget::fitSizeToWidth (font, "Cmaj7", 0.0f, 10.0f), 0.0f);
}

TEST_F (ChordNameWidgetTest, BothModeStandsTheSymbolOnTheSplitAndHangsTheNumeralFromIt)
{
    harness.notes (cMajorSeventh, {});
    widget().setLabelMode (2);

    struct Row { int width, height, split; };
    // The expected splits match 0.58 of the height, rounded: 162 gives 93.96 and so 94, and 26
    // gives 15.08 and so 15. At a height of 1 the symbol takes the only pixel and the numeral's
    // box is empty, yet both lines are still returned.
    for (const auto row : { Row { 367, 162, 94 }, Row { 367, 81, 47 }, Row { 77, 26, 15 }, Row { 200, 1, 1 } })
    {
        harness.setSize (row.width, row.height);
        const auto lines = widget().textLines();
        ASSERT_EQ (lines.size(), 2u);
        EXPECT_EQ (lines[0].text, "Cmaj7");
        EXPECT_EQ (lines[0].box, juce::Rectangle<int> (0, 0, row.width, row.split)) << row.height;
        EXPECT_EQ (lines[0].justification, juce::Justification::centredBottom);
        EXPECT_EQ (lines[0].colour, theme().textPrimary);
        EXPECT_EQ (lines[1].text, "Imaj7");
        // The numeral's box starts where the symbol's ends and takes the rest of the height, so
        // rounding leaves neither a gap nor an overlap.
        EXPECT_EQ (lines[1].box, juce::Rectangle<int> (0, row.split, row.width, row.height - row.split)) << row.height;
        EXPECT_EQ (lines[1].justification, juce::Justification::centredTop);
        EXPECT_EQ (lines[1].colour, theme().textSecondary);
        // These are upper bounds only, since a narrow widget may shrink either line further. At a
        // height of 162 they are 72.9 for the symbol and 45.36 for the numeral.
        EXPECT_LE (lines[0].font.getHeight(), juce::jlimit (16.0f, 320.0f, 0.45f * (float) row.height));
        EXPECT_LE (lines[1].font.getHeight(), juce::jlimit (12.0f, 200.0f, 0.28f * (float) row.height));
    }

    // the numeral alone in Roman numeral mode, in the primary colour
    widget().setLabelMode (1);
    const auto lines = widget().textLines();
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0].text, "Imaj7");
    EXPECT_EQ (lines[0].colour, theme().textPrimary);
}

TEST_F (ChordNameWidgetTest, OnlyAChangedTextRepaints)
{
    harness.notes (cMajorSeventh, {});
    auto& counter = RepaintCounter::attach (widget());

    harness.notes (cMajorSeventh, { 60 });
    widget().refreshNaming();
    // Repaints from the calls above are dropped, so the next check sees only those caused by the
    // new notes.
    counter.reset();
    // C, E, G and B again, with the C lower. The notes differ but the text does not, and the text
    // alone decides whether to repaint.
    harness.notes ({ 48, 64, 67, 71 }, {});   // the same chord an octave apart
    EXPECT_EQ (counter.whole, 0);

    harness.notes ({ 60, 63, 67 }, {});
    // C, E flat and G change the text, and the widget repaints once for the whole update.
    EXPECT_EQ (counter.whole, 1);
    EXPECT_EQ (widget().getSymbolText(), "Cm");

    counter.reset();
    widget().setLabelMode (1);
    widget().setLabelMode (1);
    // Two calls but one repaint: setting the mode that is already set does nothing visible.
    EXPECT_EQ (counter.whole, 1);
}

TEST_F (ChordNameWidgetTest, TheLabelRowAndTheLayoutKeepTheMode)
{
    EXPECT_TRUE (widget().usesMidiDevice());
    EXPECT_TRUE (widget().hasNoteNameOption());

    int changes = 0;
    const auto editor = widget().createSettingsEditor ([&] { ++changes; });
    auto& rows = settingsrows::stackOf (*editor);
    EXPECT_EQ (settingsrows::captions (rows), juce::StringArray ({ "[Display]", "Label" }));
    EXPECT_EQ (settingsrows::items (rows, "Label"), juce::StringArray ({ "Chord symbol", "Roman numeral", "Both" }));
    EXPECT_EQ (settingsrows::selected (rows, "Label"), 0);
    settingsrows::choose (rows, "Label", 2);
    EXPECT_EQ (widget().getLabelMode(), 2);
    // Choosing an item reports one change, and the widget already holds the new mode by then.
    EXPECT_EQ (changes, 1);

    juce::XmlElement element ("Widget");
    // Mode 1 is neither the default 0 nor the 2 just chosen on the fixture's widget, so the
    // restored widget can only have it from the element.
    element.setAttribute ("chordLabelMode", 1);
    const LayoutRoundTrip trip ("chordName", element);
    // This check has to precede the reference cast below, which would throw if the restored widget
    // were missing or of another class.
    ASSERT_NE (dynamic_cast<ChordNameWidget*> (trip.restored), nullptr);
    EXPECT_EQ (dynamic_cast<ChordNameWidget&> (*trip.restored).getLabelMode(), 1);
    const auto attributes = kindAttributes (trip.rewrittenWidget());
    // The mode is the only attribute this kind of widget adds to the layout.
    ASSERT_EQ (attributes.size(), 1u);
    EXPECT_EQ (attributes[0], std::make_pair (juce::String ("chordLabelMode"), juce::String ("1")));
}

TEST_F (ChordNameWidgetTest, TheModeIsLimitedOnReading)
{
    struct Row { const char* stored; int current, loaded; };
    // Numbers beyond the range go to the nearest end, even 99999999999999, which does not fit in
    // 32 bits and must not wrap. Fractions are cut off, so 1.7 loads as 1. A word without a number
    // reads as 0, whereas nan leaves the current mode alone.
    const Row rows[] = {
        { "7", 0, 2 }, { "-3", 2, 0 }, { "1", 0, 1 }, { "99999999999999", 0, 2 }, { "-1e300", 1, 0 },
        { "nan", 1, 1 }, { "inf", 2, 2 }, { "both", 2, 0 }, { "1.7", 0, 1 },
    };
    for (const auto& row : rows)
    {
        WidgetHarness fresh ("chordName");
        auto& chordName = fresh.as<ChordNameWidget>();
        // Except for nan and inf, the mode set here differs from the expected one, so a load that
        // did nothing would fail.
        chordName.setLabelMode (row.current);
        juce::XmlElement element ("Widget");
        element.setAttribute ("chordLabelMode", row.stored);
        chordName.loadAttributes (element);
        EXPECT_EQ (chordName.getLabelMode(), row.loaded) << row.stored;
    }

    // absent: the current mode stays
    widget().setLabelMode (2);
    widget().loadAttributes (juce::XmlElement ("Widget"));
    EXPECT_EQ (widget().getLabelMode(), 2);
}
