/*
 * Pins the pixel geometry that option pages are built from: the tile and swatch grids, the rows
 * and sections a SectionCursor hands out from top to bottom, and the items and control bounds
 * OptionsPageLayout records for them. Tests either call a static helper on a given rectangle or
 * take rows in page order, then compare exact rectangles. A row starts where the one before it
 * ended, so an expected y is the sum of what was taken earlier. Long text is measured at run time
 * in optionsStyle::smallTextFont(), while a single line of it counts as 15 px.
 */
#include "canvas/kit/text/TextMeasure.h"
#include "options/OptionsGrids.h"
#include "options/OptionsStyle.h"
#include "tests/options/OptionsTestSupport.h"

using namespace optionstest;

namespace
{
using Rect = juce::Rectangle<int>;

// gtest makes a new fixture for each test, so rows taken from the cursor in one test do not shift
// the expected positions in another.
class OptionsVocabularyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLook();
        layout.start (600);
    }

    /** A page 600 wide: the cursor at (28, 80), 544 wide. */
    OptionsPageLayout layout;
};
} // namespace

TEST_F (OptionsVocabularyTest, TileGridsTakeUpToThreeColumnsOfAtLeast118)
{
    struct Row { int width; std::vector<int> xs; std::vector<int> widths; };
    // A column needs 118 px and columns stand 10 px apart: three need 3 * 118 + 2 * 10 = 374, so
    // 373 falls back to two. Pixels left over by the division go to the last column: (373 - 10) /
    // 2 = 181, and the second tile takes 182 to end flush at 373. A width too small for even one
    // column still gives one, as wide as the area.
    const Row rows[] {
        { 374, { 0, 128, 256 }, { 118, 118, 118 } },
        { 373, { 0, 191 }, { 181, 182 } },
        { 500, { 0, 170, 340 }, { 160, 160, 160 } },
        { 246, { 0, 128 }, { 118, 118 } },
        { 245, { 0 }, { 245 } },
        { 100, { 0 }, { 100 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.width);
        const auto tiles = tileGrid (7, { 20, 40, row.width, 400 }, 78);
        ASSERT_EQ (tiles.size(), 7u);
        const auto columns = row.xs.size();
        for (size_t i = 0; i < tiles.size(); ++i)
        {
            const auto column = i % columns, gridRow = i / columns;
            // Rows are 88 apart, the tile height of 78 plus the same 10 px gap. The area's height
            // of 400 does not limit the grid: seven tiles in one column reach far below it.
            EXPECT_EQ (tiles[i], Rect (20 + row.xs[column], 40 + (int) gridRow * 88, row.widths[column], 78)) << "tile " << i;
        }
    }
}

TEST_F (OptionsVocabularyTest, SwatchGridsFillRowsOf34PxCells)
{
    struct Row { int width; int columns; };
    // Cells are 26 px with 8 px between them, and the last cell needs no gap after it, so the
    // count is (width + 8) / 34: 196 gives 204 / 34 = 6, while 195 gives 5. Width 0 still gives
    // one column, which keeps the division by the column count valid.
    const Row rows[] { { 200, 6 }, { 195, 5 }, { 196, 6 }, { 60, 2 }, { 26, 1 }, { 0, 1 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.width);
        const auto cells = swatchGrid (9, { 10, 20, row.width, 100 });
        ASSERT_EQ (cells.size(), 9u);
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ (cells[i], Rect (10 + (int) (i % (size_t) row.columns) * 34, 20 + (int) (i / (size_t) row.columns) * 34, 26, 26))
                << "cell " << i;
    }
}

TEST_F (OptionsVocabularyTest, ToggleRowsGrowWithTheirHint)
{
    // The text of a row is 54 px narrower than the row, but is not wrapped at less than 80 px. The
    // expected heights repeat that rule here, so a change to it in the layout has to be made in
    // both places.
    const auto hintHeight = [] (const juce::String& hint, int width)
    { return measureTextHeight (optionsStyle::smallTextFont(), hint, juce::jmax (width - 54, 80)); };
    const juce::String longHint ("Bloom on notes, meters and everything else that lights up. Reads well on camera, costs a little GPU.");

    struct Row { const char* name; juce::String hint; int width; int height; };
    // With a hint the height is 16 + text + 29, so one line of 15 px gives 60. Without one it is
    // 46, not the 45 that the sum would give for an empty text.
    const Row rows[] {
        { "no hint", {}, 512, 46 },
        { "a short hint", "Louder click on beat 1.", 512, 16 + 15 + 29 },
        { "two lines", "Louder click\non beat 1.", 512, 16 + 30 + 29 },
        { "a long hint, wide", longHint, 512, 16 + hintHeight (longHint, 512) + 29 },
        { "a long hint, narrow", longHint, 232, 16 + hintHeight (longHint, 232) + 29 },
    };

    for (const auto& row : rows)
        EXPECT_EQ (OptionsPageLayout::toggleRowHeight (row.hint, row.width), row.height) << row.name;

    // Guards the two long rows of the table: if the hint took as many lines at both widths, they
    // would not show that the height follows the width.
    EXPECT_GT (hintHeight (longHint, 232), hintHeight (longHint, 512));
    // Below 134 px the hint wraps at 80.
    EXPECT_EQ (OptionsPageLayout::toggleRowHeight (longHint, 100), OptionsPageLayout::toggleRowHeight (longHint, 20));
}

TEST_F (OptionsVocabularyTest, SectionsCloseAroundTheirRowsWithDividersBetween)
{
    auto& cursor = layout.cursor;
    EXPECT_EQ (cursor.getArea().getPosition(), juce::Point<int> (28, 80));
    EXPECT_EQ (cursor.getArea().getWidth(), 544);

    cursor.beginSection ("Colour");
    // A titled section puts its first row 30 px below its top (80 + 30), and rows are inset 16 px
    // on both sides: x 28 + 16 = 44, width 544 - 32 = 512.
    EXPECT_EQ (cursor.takeRow (46), Rect (44, 110, 512, 46));
    EXPECT_EQ (cursor.takeRow (46), Rect (44, 156, 512, 46));
    EXPECT_EQ (cursor.takePlainRow (18), Rect (44, 202, 512, 18));
    EXPECT_EQ (cursor.takeRow (46), Rect (44, 220, 512, 46));
    cursor.endSection();

    // Without a title the first row starts 12 px down instead of 30. The section's top, 292, is
    // the last row's end at 266, plus 10 px of padding and a 16 px gap.
    cursor.beginSection ({});
    EXPECT_EQ (cursor.takeRow (46), Rect (44, 292 + 12, 512, 46));
    cursor.endSection();
    EXPECT_EQ (cursor.getArea().getY(), 304 + 46 + 10 + 16);

    const auto& sections = layout.getSections();
    ASSERT_EQ (sections.size(), 2u);
    EXPECT_EQ (sections[0].bounds, Rect (28, 80, 544, 196));
    EXPECT_EQ (sections[0].title, "Colour");
    // A divider lies at the top of a row from takeRow() unless that row is the section's first.
    // The plain row at 202 adds none, but the row after it does, at 220.
    EXPECT_EQ (sections[0].dividers, (std::vector<int> { 156, 220 }));
    EXPECT_EQ (sections[1].bounds, Rect (28, 292, 544, 12 + 46 + 10));
    EXPECT_TRUE (sections[1].title.isEmpty());
    EXPECT_TRUE (sections[1].dividers.empty());
}

TEST_F (OptionsVocabularyTest, ARowNeverReachesPastTheRemainingArea)
{
    std::vector<OptionsSection> sections;
    SectionCursor cursor (sections);
    // This cursor is reset straight to a small area with no section begun, so the rows start at
    // its very top. Of the 50 px, the second row gets the remaining 4 and the third gets a height
    // of 0 at the bottom edge, rather than a negative one.
    cursor.reset ({ 0, 0, 100, 50 });
    EXPECT_EQ (cursor.takeRow (46), Rect (16, 0, 68, 46));
    EXPECT_EQ (cursor.takeRow (46), Rect (16, 46, 68, 4));
    EXPECT_EQ (cursor.takeRow (46), Rect (16, 50, 68, 0));
}

TEST_F (OptionsVocabularyTest, LabelAndControlRowsGiveWayToTheControl)
{
    struct Row { int rowWidth, labelWidth, controlWidth; Rect label, control; };
    // The label gets its width up to half the row, and the control what is left up to its own
    // width. At 200 the label keeps 96 and the control is cut from 160 to 104; at 150 the label is
    // cut from 140 to 75. Both are centred in the row's 46 px: 110 + (46 - 20) / 2 = 123 and 110 +
    // (46 - 30) / 2 = 118.
    const Row rows[] {
        { 512, 96, 150, { 44, 123, 96, 20 }, { 140, 118, 150, 30 } },
        { 512, 140, 300, { 44, 123, 140, 20 }, { 184, 118, 300, 30 } },
        { 200, 96, 160, { 44, 123, 96, 20 }, { 140, 118, 104, 30 } },
        { 150, 140, 300, { 44, 123, 75, 20 }, { 119, 118, 75, 30 } },
        { 0, 96, 150, { 44, 123, 0, 20 }, { 44, 118, 0, 30 } },
    };

    for (const auto& row : rows)
    {
        const auto [label, control] = OptionsPageLayout::labelAndControlBounds ({ 44, 110, row.rowWidth, 46 }, row.labelWidth,
                                                                                row.controlWidth);
        EXPECT_EQ (label, row.label) << "row width " << row.rowWidth;
        EXPECT_EQ (control, row.control) << "row width " << row.rowWidth;
    }
}

TEST_F (OptionsVocabularyTest, TextButtonRowsAndNoteBoxesSizeToTheirText)
{
    IconTextButton button ("Focus mode");
    const juce::String shortText ("Use focus mode.");
    const juce::String longText ("The toolbar and status bar are still captured -- use focus mode for a clean take, "
                                 "and leave edit mode first, because the canvas is always opaque while editing.");

    layout.cursor.beginSection ("Capture");
    layout.cursor.takeRow (46);
    layout.addTextButtonRow (shortText, button);
    // Checked before the second text row, which places the same button again. The row is one line
    // of 15 px plus 24, so 39 high, and the 28 px button is centred in it.
    EXPECT_EQ (button.getBounds(), Rect (556 - 110, 156 + (39 - 28) / 2, 110, 28));

    // The text wraps at 378 px: the row's 512, less 122 for the button and its gap, less 12 more.
    // The assertion below makes sure that it takes more than one line, so the second row tests
    // growth.
    const auto longHeight = measureTextHeight (optionsStyle::smallTextFont(), longText, 544 - 166);
    ASSERT_GT (longHeight, 15);
    layout.addTextButtonRow (longText, button);
    layout.cursor.endSection();
    layout.addNoteBox (shortText);
    layout.addNoteBox (longText);

    const auto& items = layout.getItems();
    ASSERT_EQ (items.size(), 4u);
    EXPECT_EQ (items[0].kind, OptionsRowItem::textRow);
    EXPECT_EQ (items[0].bounds, Rect (44, 156, 512 - 122, 39));
    EXPECT_EQ (items[1].bounds, Rect (44, 195, 512 - 122, longHeight + 24));
    EXPECT_EQ (layout.getSections().front().dividers, std::vector<int>()) << "text rows have no divider";

    // The second text row's end, plus the section's 10 px of padding and the 16 px gap after it.
    // Note boxes stand outside sections, so they span the full 544 px.
    const auto noteTop = 195 + longHeight + 24 + 10 + 16;
    EXPECT_EQ (items[2].kind, OptionsRowItem::noteBox);
    EXPECT_EQ (items[2].bounds, Rect (28, noteTop, 544, 44));
    // A note is its text's height plus 26, but at least 44: the short one would be 15 + 26 = 41
    // and is raised to 44. Each note leaves 18 px below it.
    const auto longNote = measureTextHeight (optionsStyle::smallTextFont(), longText, 544 - 47) + 26;
    EXPECT_EQ (items[3].bounds, Rect (28, noteTop + 44 + 18, 544, juce::jmax (longNote, 44)));
    EXPECT_EQ (layout.cursor.getArea().getY(), items[3].bounds.getBottom() + 18);
}

TEST_F (OptionsVocabularyTest, ToggleRowsPutTheSwitchAtTheRightAndTheTextInAToggleArea)
{
    ToggleSwitch toggle;
    layout.cursor.beginSection ("Glow");
    const auto row = layout.cursor.takeRow (60);
    layout.addToggleRow (row, "Glow", "Bloom.", toggle);

    EXPECT_EQ (toggle.getBounds(), Rect (556 - 38, 110 + 12, 38, 21));
    ASSERT_EQ (layout.getItems().size(), 1u);
    // The text area stops 46 px short of the row's right edge, 8 px before the 38 px switch. It
    // ends at x 510, so the point at 520 further down falls on the switch and not in the area that
    // toggleAt() answers for.
    EXPECT_EQ (layout.getItems()[0].bounds, Rect (44, 110, 512 - 46, 60));
    EXPECT_EQ (layout.getItems()[0].title, "Glow");
    EXPECT_EQ (layout.getItems()[0].hint, "Bloom.");
    EXPECT_EQ (layout.toggleAt ({ 50, 120 }), &toggle);
    EXPECT_EQ (layout.toggleAt ({ 520, 130 }), nullptr) << "the switch takes its own clicks";
    EXPECT_TRUE (layout.wasPlaced (&toggle));
}

TEST_F (OptionsVocabularyTest, SwatchRowsPlaceTheLabelAndTheCellsBesideIt)
{
    struct Row { int pageWidth; int columns; };
    const Row rows[] {
        { 600, 12 },  // cursor 544: (544 - 120) / 34 = 12 columns, one row
        { 320, 4 },   // cursor 264: 4 columns, three rows of 9
        { 150, 1 },   // cursor 94: inner 62, the label shifted left by 17
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.pageWidth);
        // Starting again drops the rows of the previous width, so the section begins at y 80 each
        // time.
        layout.start (row.pageWidth);
        juce::Label label;
        layout.cursor.beginSection ("Colour");
        const auto cells = layout.addSwatchRow (label, 9);

        // Rounded up, so a last row that is partly filled counts in full: nine cells in 4 columns
        // take 12 / 4 = 3 rows and 3 * 34 + 8 = 110 px.
        const auto gridRows = (9 + row.columns - 1) / row.columns;
        const auto rowHeight = gridRows * 34 + 8;
        const auto inner = row.pageWidth - 56 - 32;
        // The label keeps its 96 px where the inner width is smaller, and is centred on it: (96 -
        // 62) / 2 = 17 px to the left on the 150 px page.
        const auto shift = juce::jmax (0, 96 - inner) / 2;
        EXPECT_EQ (label.getBounds(), Rect (44 - shift, 110 + rowHeight / 2 - 10, 96, 20));
        ASSERT_EQ (cells.size(), 9u);
        EXPECT_EQ (cells.front(), Rect (44 + 96, 118, 26, 26));
        // The ninth cell has index 8: in 4 columns that is column 0 of row 2, at (140, 186).
        EXPECT_EQ (cells.back(), Rect (44 + 96 + 8 % row.columns * 34, 118 + 8 / row.columns * 34, 26, 26));
        EXPECT_EQ (layout.cursor.getArea().getY(), 110 + rowHeight);
    }
}
