/*
 * Feeds notes to a pill row, through the harness or as a snapshot handed straight to onNotes, and
 * reads back the pills' texts, bounds and painted pixels. Settings arrive by setters, by the
 * settings editor or from XML, and must reach both the widget and its row. The fixture builds a
 * new harness for each test, so notes, key and modes carry over only inside one test, where later
 * checks often build on the settings left by earlier ones.
 */
#include "canvas/kit/text/TextMeasure.h"
#include "engine/theory/ChordDegrees.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/common/NoteFont.h"
#include "widgets/notePills/NotePillsWidget.h"

#include <gtest/gtest.h>

#include <array>

using namespace widgettest;

namespace
{
class NotePillsWidgetTest : public ::testing::Test
{
protected:
    NotePillsWidgetTest()
    {
        // The row's height decides its sizes: the base 58, font 30 and gap 12 expected further
        // down hold for these 81 px and change when a test sets another height.
        harness.setSize (550, 81);
    }

    NotePillsWidget& widget() { return harness.as<NotePillsWidget>(); }
    const NotePillRow& row() { return widget().getRow(); }

    std::vector<juce::String> pillTexts()
    {
        // Collected in index order, so one comparison with Labels checks the count, the order and
        // the texts together.
        std::vector<juce::String> texts;
        for (int i = 0; i < row().getNumPills(); ++i)
            texts.push_back (row().getPill (i).getText());
        return texts;
    }

    // As a member it is built before the constructor's body runs, so setSize there already has a
    // widget to act on.
    WidgetHarness harness { "notePills" };
};

/** A snapshot of pitch classes that form no chord. */
NoteSnapshot withoutChord (juce::Array<int> pitchClasses)
{
    // Only the pitch classes are filled in. The other members keep their defaults, and the degree
    // test relies on those meaning that no chord was found.
    NoteSnapshot snapshot;
    snapshot.pitchClasses = std::move (pitchClasses);
    return snapshot;
}

using Labels = std::vector<juce::String>;
} // namespace

TEST_F (NotePillsWidgetTest, OnePillPerPitchClassBassFirstInEachLabelMode)
{
    EXPECT_EQ (row().getNumPills(), 0) << "silence: an empty row";
    EXPECT_EQ (row().getParentComponent(), &widget());
    EXPECT_EQ (row().getBounds(), widget().getLocalBounds());
    EXPECT_EQ (row().getAlignment(), 1);

    // C E G with E in the bass: C/E, degrees against its root C
    harness.notes ({ 52, 60, 67 }, {});
    // 52, 60 and 67 are pitch classes 4, 0 and 7, the first arguments below. The last argument is
    // false for the roman numerals of mode 1 and true for the digits of mode 2.
    struct Row { int mode; Labels labels; };
    const Row rows[] = {
        { 0, { "E", "C", "G" } },
        { 1, { degreeLabel (4, 0, 0, false), degreeLabel (0, 0, 0, false), degreeLabel (7, 0, 0, false) } },
        { 2, { degreeLabel (4, 0, 0, true), degreeLabel (0, 0, 0, true), degreeLabel (7, 0, 0, true) } },
    };
    for (const auto& r : rows)
    {
        widget().setLabelMode (r.mode);
        EXPECT_EQ (pillTexts(), r.labels) << r.mode;
    }
    // Mode 2 is still set from the loop. The literal texts pin the wording, which a comparison
    // with degreeLabel alone would not.
    EXPECT_EQ (pillTexts(), (Labels { "3", "1", "5" }));
    widget().setLabelMode (1);
    EXPECT_EQ (pillTexts(), (Labels { "III", "I", "V" }));

    // names are spelled in the key and scheme
    widget().setLabelMode (0);
    // Key and scheme change after the notes, so the pills must be relabelled without new notes. 58
    // is pitch class 10, which key 4 spells with a sharp.
    harness.notes ({ 58, 63 }, {});
    widget().setKeyIndex (4);
    EXPECT_EQ (pillTexts()[0], "A#");
    widget().setNoteNames (1);
    EXPECT_EQ (pillTexts()[0], "La#");
}

TEST_F (NotePillsWidgetTest, WithoutAChordDegreesCountFromTheKeysTonic)
{
    widget().setKeyIndex (2);   // D major
    widget().onNotes (withoutChord ({ 6, 2, 9, 1 }));
    widget().setLabelMode (2);
    // Counted from D, pitch class 2: 6 is 4 semitones up, 2 is 0, 9 is 7, and 1 wraps round to 1 -
    // 2 + 12 = 11, hence 3, 1, 5 and 7. The snapshot's order is kept, not sorted.
    EXPECT_EQ (pillTexts(), (Labels { "3", "1", "5", "7" }));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (pillTexts()[i], degreeLabel (std::array { 6, 2, 9, 1 }[i], 2, noChord, true));
    widget().setLabelMode (1);
    EXPECT_EQ (pillTexts(), (Labels { "III", "I", "V", "VII" }));

    // no key chosen: the canvas gives row 0, so C is the reference
    widget().setKeyIndex (0);
    widget().onNotes (withoutChord ({ 7 }));
    EXPECT_EQ (pillTexts(), (Labels { "V" }));
}

TEST_F (NotePillsWidgetTest, ThePillWidthComesFromTheSizingSample)
{
    // The pills show C, E and G or their degrees, yet the width follows the sample of the mode and
    // scheme, so it does not jump when the notes change.
    struct Row { int mode, scheme; juce::String sample; };
    const Row rows[] = {
        { 0, 0, "Bb" },          // the later of the two-character names
        { 0, 1, "Solb" },
        { 1, 0, "bVII" },
        { 2, 0, "#11" },
    };
    harness.notes ({ 60, 64, 67 }, {});
    for (const auto& r : rows)
    {
        widget().setNoteNames (r.scheme);
        widget().setLabelMode (r.mode);
        EXPECT_EQ (row().getSizingSample(), r.sample);

        // at 81 px: base 58, font 30, gap 12
        const auto textWidth = measureTextWidth (noteFontFor ({}, 30.0f, 500), r.sample);
        // The text gets 27 px of room, and 58 is the floor: a sample 31 px wide still gives 58,
        // one of 32 px gives 59.
        const auto expected = juce::jmax (58, textWidth + 27);
        EXPECT_EQ (row().pillWidth(), expected) << r.sample;
        for (int i = 0; i < row().getNumPills(); ++i)
        {
            EXPECT_EQ (row().getPill (i).getWidth(), expected);
            EXPECT_EQ (row().getPill (i).getHeight(), 81);
        }
        EXPECT_EQ (row().getPill (1).getX() - row().getPill (0).getRight(), 12);
    }
    EXPECT_GT (row().pillWidth(), 58) << "\"#11\" needs more than the base size";

    // a low row takes the smallest base size
    harness.setSize (550, 20);
    widget().setLabelMode (0);
    widget().setNoteNames (0);
    // At 20 px the floor is 24, the font 10 and the room around the text 9, so a sample wider than
    // 15 px widens the pill.
    EXPECT_EQ (row().pillWidth(), juce::jmax (24, measureTextWidth (noteFontFor ({}, 10.0f, 500), "Bb") + 9));
    EXPECT_EQ (row().getPill (1).getX() - row().getPill (0).getRight(), 5);
}

TEST_F (NotePillsWidgetTest, AlignmentPlacesTheRowAndACentredRowOverflowsOnBothSides)
{
    harness.setSize (200, 81);
    harness.notes ({ 60, 61, 62, 63, 64, 65, 66, 67 }, {});
    ASSERT_EQ (row().getNumPills(), 8);
    const auto width = row().pillWidth();
    // Eight pills and seven gaps. Even at the least width of 58 that is 464 + 84 = 548, far more
    // than the 200 px available.
    const auto total = 8 * width + 7 * 12;
    ASSERT_GT (total, 200);

    widget().setAlignment (1);
    const auto left = -row().getPill (0).getX();
    const auto right = row().getPill (7).getRight() - 200;
    // Negative for an overflowing row: with a total of 548 the first pill starts at -174 and the
    // last ends at 374, so 174 px hang over on either side.
    EXPECT_EQ (row().getPill (0).getX(), (200 - total) / 2);
    EXPECT_GT (left, 0);
    EXPECT_NEAR (left, right, 1);

    widget().setAlignment (0);
    EXPECT_EQ (row().getPill (0).getX(), 0);
    // Right alignment lets the overflow run out on the left; with a total of 548 the first pill
    // starts at -348.
    widget().setAlignment (2);
    EXPECT_EQ (row().getPill (7).getRight(), 200);
    EXPECT_EQ (row().getPill (0).getX(), 200 - total);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ (row().getPill (i).getX(), row().getPill (i - 1).getRight() + 12) << i;

    // a short row sits in the middle
    widget().setAlignment (1);
    harness.notes ({ 60 }, {});
    // The width measured with eight pills still holds for one, as it comes from the sample and not
    // from the number of pills.
    EXPECT_EQ (row().getPill (0).getX(), (200 - width) / 2);
}

TEST_F (NotePillsWidgetTest, UnchangedLabelsKeepTheirPills)
{
    harness.notes ({ 60, 64, 67 }, {});
    const auto* first = &row().getPill (0);
    // 48 and 72 are both pitch class 0, so they share one pill and the labels stay C, E, G.
    harness.notes ({ 48, 64, 67, 72 }, { 64 });   // other notes, the same names in the same order
    EXPECT_EQ (&row().getPill (0), first);

    harness.notes ({ 60, 64, 69 }, {});
    EXPECT_EQ (pillTexts(), (Labels { "C", "E", "A" }));
    // Three children mean that the pills of the previous chord are gone and not left beneath the
    // new ones.
    EXPECT_EQ (row().getNumChildComponents(), 3);

    // a mode that gives the same labels keeps them too
    harness.notes ({ 62 }, {});
    const auto* single = &row().getPill (0);
    widget().setFontFamily ("DejaVu Sans");
    EXPECT_EQ (&row().getPill (0), single);
    EXPECT_EQ (single->getFontFamily(), "DejaVu Sans");
    EXPECT_EQ (row().getFontFamily(), "DejaVu Sans");
}

TEST_F (NotePillsWidgetTest, RowsAndLayoutKeepModeAndAlignment)
{
    EXPECT_TRUE (widget().usesMidiDevice());
    EXPECT_TRUE (widget().hasNoteNameOption());

    int changes = 0;
    const auto editor = widget().createSettingsEditor ([&] { ++changes; });
    auto& rows = settingsrows::stackOf (*editor);
    EXPECT_EQ (settingsrows::captions (rows), juce::StringArray ({ "[Display]", "Show", "Align" }));
    EXPECT_EQ (settingsrows::items (rows, "Show"), juce::StringArray ({ "Note names", "Degrees (I bIII V)", "Degrees (1 b3 5)" }));
    EXPECT_EQ (settingsrows::items (rows, "Align"), juce::StringArray ({ "Left", "Center", "Right" }));
    EXPECT_EQ (settingsrows::selected (rows, "Show"), 0);
    EXPECT_EQ (settingsrows::selected (rows, "Align"), 1);
    settingsrows::choose (rows, "Show", 2);
    settingsrows::choose (rows, "Align", 0);
    EXPECT_EQ (widget().getLabelMode(), 2);
    EXPECT_EQ (widget().getAlignment(), 0);
    EXPECT_EQ (row().getAlignment(), 0);
    EXPECT_EQ (changes, 2);

    // Both values differ from the defaults, 1 for the alignment and 0 for the label mode, so an
    // attribute that is not read shows up.
    juce::XmlElement element ("Widget");
    element.setAttribute ("notePillsAlign", 2);
    element.setAttribute ("notePillsLabel", 1);
    const LayoutRoundTrip trip ("notePills", element);
    // Must stop the test on failure, because the reference cast below would throw.
    ASSERT_NE (dynamic_cast<NotePillsWidget*> (trip.restored), nullptr);
    const auto& restored = dynamic_cast<NotePillsWidget&> (*trip.restored);
    EXPECT_EQ (restored.getAlignment(), 2);
    EXPECT_EQ (restored.getRow().getAlignment(), 2);
    EXPECT_EQ (restored.getLabelMode(), 1);
    EXPECT_EQ (restored.getRow().getSizingSample(), "bVII");
    const auto attributes = kindAttributes (trip.rewrittenWidget());
    ASSERT_EQ (attributes.size(), 2u);
    EXPECT_EQ (attributes[0], std::make_pair (juce::String ("notePillsAlign"), juce::String ("2")));
    EXPECT_EQ (attributes[1], std::make_pair (juce::String ("notePillsLabel"), juce::String ("1")));
}

TEST_F (NotePillsWidgetTest, ModeAndAlignmentAreLimitedOnReading)
{
    struct Row { const char* key; const char* stored; int loaded; };
    // Numbers outside 0 to 2 go to the nearer end, even those too large for an int. "nan" gives
    // the alignment's default 1, while text without a number reads as 0.
    const Row rows[] = {
        { "notePillsAlign", "-1", 0 }, { "notePillsAlign", "5", 2 }, { "notePillsAlign", "nan", 1 },
        { "notePillsAlign", "99999999999999", 2 }, { "notePillsAlign", "right", 0 },
        { "notePillsLabel", "-1", 0 }, { "notePillsLabel", "5", 2 }, { "notePillsLabel", "-inf", 0 },
        { "notePillsLabel", "2", 2 },
    };
    for (const auto& r : rows)
    {
        // A new widget for each row, so that a value loaded by one row cannot pass for the result
        // of the next.
        WidgetHarness fresh ("notePills");
        auto& pills = fresh.as<NotePillsWidget>();
        juce::XmlElement element ("Widget");
        element.setAttribute (r.key, r.stored);
        pills.loadAttributes (element);
        const auto loaded = juce::String (r.key) == "notePillsAlign" ? pills.getAlignment() : pills.getLabelMode();
        EXPECT_EQ (loaded, r.loaded) << r.key << "=" << r.stored;
        EXPECT_EQ (pills.getRow().getAlignment(), pills.getAlignment());
    }
}

TEST_F (NotePillsWidgetTest, APillIsAnAccentFrameAroundItsLabel)
{
    harness.notes ({ 60 }, {});
    const auto& pill = row().getPill (0);
    const auto image = harness.paint();
    // Its corner, the one pixel read, lies 3 px in from the pill's top left, past the frame and
    // clear of the label. The fill there is the accent at alpha 0x24, or 36 of 255.
    const auto inside = pill.getBounds().withTrimmedLeft (3).withWidth (4).withTrimmedTop (3).withHeight (4);
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (inside.getX(), inside.getY()), theme().accent.withAlpha ((juce::uint8) 0x24), 3));
    EXPECT_GT (countPixels (image, pill.getBounds(), [] (juce::Colour c) { return c == theme().accent; }), 20) << "the label";
    EXPECT_EQ (countPixels (image, { 0, 0, pill.getX(), 81 }, [] (juce::Colour c) { return c.getAlpha() != 0; }), 0);
}
