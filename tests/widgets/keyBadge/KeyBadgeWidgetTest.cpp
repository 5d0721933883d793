/*
 * Drives a key badge widget through a harness with notes, keys, naming schemes and sizes, and
 * checks the badge inside it by text, geometry and pixels. Notes arrive as snapshots, from which
 * the widget takes one pitch class; its spelling then depends on the key and the scheme. The rows
 * of a table run on the same widget, so each starts from what the row before it left.
 */
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/keyBadge/KeyBadgeWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
class KeyBadgeWidgetTest : public ::testing::Test
{
protected:
    KeyBadgeWidgetTest()
    {
        harness.setSize (183, 81);
    }

    KeyBadgeWidget& widget() { return harness.as<KeyBadgeWidget>(); }
    const KeyBadge& badge() { return widget().getBadge(); }

    WidgetHarness harness { "keyBadge" };
};
} // namespace

TEST_F (KeyBadgeWidgetTest, ShowsTheChordRootElseTheLowestPitchClassElseDashes)
{
    EXPECT_EQ (badge().getText(), "--") << "a new badge, once the canvas named it";
    EXPECT_EQ (badge().getParentComponent(), &widget());
    EXPECT_EQ (badge().getBounds(), widget().getLocalBounds());

    struct Row { juce::Array<int> notes; int pitchClass; juce::String text; };
    // Pitch classes are note numbers modulo 12: 52, 57, 61 and 64 give 4, 9, 1 and 4, so the
    // expected 9 differs from the bass's 4. No notes at all read as -1.
    const Row rows[] = {
        { { 52, 57, 61, 64 }, 9, "A" },       // A major over E: the root, not the bass
        { { 60, 64, 67, 71 }, 0, "C" },
        { { 51, 63 }, 3, "Eb" },              // one pitch class is no chord: the lowest sounds
        { { 66 }, 6, "Gb" },
        { {}, -1, "--" },
    };
    for (const auto& row : rows)
    {
        harness.notes (row.notes, {});
        EXPECT_EQ (widget().getPitchClass(), row.pitchClass) << row.text;
        EXPECT_EQ (badge().getText(), row.text);
    }

    // without a chord the first of the snapshot's pitch classes counts, which is the bass's
    NoteSnapshot snapshot;
    // These are the notes of a G triad, but the snapshot is given no chord. Order decides: 7
    // stands first and gives G, where the smallest number, 2, would give D.
    snapshot.pitchClasses = { 7, 2, 11 };
    widget().onNotes (snapshot);
    EXPECT_EQ (badge().getText(), "G");
}

TEST_F (KeyBadgeWidgetTest, TheNameFollowsTheKeyAndTheSchemeWithoutANoteChanging)
{
    harness.notes ({ 58 }, {});
    struct Row { int keyIndex, scheme; juce::String text; };
    const Row rows[] = {
        { 0, 0, "Bb" },      // C major: out of the key, flat table
        { 5, 0, "Bb" },      // F major: the key's own B flat
        { 4, 0, "A#" },      // E major
        { 4, 1, "La#" },
        { 5, 2, "Sib" },
    };
    for (const auto& row : rows)
    {
        widget().setKeyIndex (row.keyIndex);
        widget().setNoteNames (row.scheme);
        EXPECT_EQ (badge().getText(), row.text) << row.keyIndex << " / " << row.scheme;
    }

    // the app-wide scheme reaches a badge that follows it
    widget().setNoteNames (-1);
    // The last row left key 5 in force, so the note is still spelt as a flat; -1 has handed the
    // choice of scheme to this setting.
    setNoteNamingScheme (1);
    widget().refreshNaming();
    EXPECT_EQ (badge().getText(), "Sib");
}

TEST_F (KeyBadgeWidgetTest, CaptionAndNameShareTheWidthBetweenTwelvePixelMargins)
{
    struct Row { int width, height; juce::Rectangle<int> caption, name; float captionSize, nameSize; };
    // Width 183 less the margins leaves 12 to 171: the caption ends at 52 and the name runs from
    // 59 to 171. Width 38 leaves 14 pixels, and at width 20 both boxes stop at zero width. The
    // name size is 0.42 of the height, kept within 12 to 44, and the caption is 0.42 of that, at
    // least 8: height 26 gives 10.92, raised to 12, then 5.04, raised to 8.
    const Row rows[] = {
        { 183, 81, { 12, 0, 40, 81 }, { 59, 0, 112, 81 }, 0.42f * 0.42f * 81.0f, 0.42f * 81.0f },
        { 38, 26, { 12, 0, 14, 26 }, { 26, 0, 0, 26 }, 8.0f, 12.0f },        // the caption takes all there is
        { 183, 400, { 12, 0, 52, 400 }, { 73, 0, 98, 400 }, 0.42f * 44.0f, 44.0f },
        { 20, 20, { 12, 0, 0, 20 }, { 12, 0, 0, 20 }, 8.0f, 12.0f },
    };
    for (const auto& row : rows)
    {
        harness.setSize (row.width, row.height);
        const auto parts = badge().layout();
        EXPECT_EQ (parts.captionBox, row.caption) << row.width << " x " << row.height;
        EXPECT_EQ (parts.nameBox, row.name) << row.width << " x " << row.height;
        EXPECT_FLOAT_EQ (parts.captionSize, row.captionSize);
        EXPECT_FLOAT_EQ (parts.nameSize, row.nameSize);
    }
}

TEST_F (KeyBadgeWidgetTest, TheBadgeIsAnAccentPanelThatLetsClicksThrough)
{
    bool clicks = true, childClicks = true;
    badge().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
    EXPECT_TRUE (widget().usesMidiDevice());
    EXPECT_TRUE (widget().hasNoteNameOption());
    EXPECT_EQ (widget().createSettingsEditor ({}), nullptr);

    const auto image = harness.paint();
    // x = 5 lies inside the 12 pixel margin, where no text can tint the panel colour.
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (5, 40), theme().accent.withAlpha ((juce::uint8) 0x1F), 3));
    EXPECT_GT (image.getPixelAt (0, 40).getAlpha(), 0x1F) << "the outline";

    // the name in the opaque accent
    harness.notes ({ 60, 64, 67 }, {});
    const auto named = harness.paint();
    // Exact equality leaves out the antialiased rims of the letters, so the count is of solid
    // pixels.
    EXPECT_GT (countPixels (named, badge().layout().nameBox, [] (juce::Colour c) { return c == theme().accent; }), 20);

    // the widget's font family reaches the badge
    widget().setFontFamily ("DejaVu Sans");
    EXPECT_EQ (badge().getFontFamily(), "DejaVu Sans");
}

TEST_F (KeyBadgeWidgetTest, TheLayoutStoresNothingOfItsOwn)
{
    juce::XmlElement element ("Widget");
    element.setAttribute ("badgeColour", "5");
    const LayoutRoundTrip trip ("keyBadge", element);
    ASSERT_NE (dynamic_cast<KeyBadgeWidget*> (trip.restored), nullptr);
    EXPECT_TRUE (kindAttributes (trip.rewrittenWidget()).empty());
}
