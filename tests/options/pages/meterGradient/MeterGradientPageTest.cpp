/*
 * Checks the tile picker for colour maps at three levels: the layout of its tiles, the panel's
 * state after presses and setter calls, and the painted pixels. Tile 0 stands for "Per widget" and
 * map id n sits on tile n + 1, so a press on tile 2 reports 1 and a press on tile 0 reports -1.
 * Choosing tile 0 also adds a line of text to the page, which changes the content's height.
 * Presses are reported through onColourMapChange, and setColourMap must change the same state
 * without a report.
 */
#include "canvas/kit/look/ColourMaps.h"
#include "options/pages/meterGradient/GradientTile.h"
#include "tests/options/pages/PagesTestSupport.h"

using namespace optionstest;
using namespace pagestest;

namespace
{
using canvastest::coloursNear;
using Rect = juce::Rectangle<int>;

// Compared whole with a row's title, so a change to the page's wording has to be made here as
// well.
const juce::String perWidgetLine ("Per widget -- each widget keeps its own palette. Pick one to apply it to all of them.");

class MeterGradientPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLook();
        panel.onColourMapChange = [this] (int id) { reports.push_back (id); };
        showPageAt (panel, MeterGradientPage::pageIndex, 564);
    }

    MeterGradientPage& page() { return pageOf<MeterGradientPage> (panel); }
    // Reads the page's tiles on each call, so a test that has caused a new layout gets the current
    // position. The index must be below the number of tiles.
    Rect tile (int i) { return page().getTiles()[(size_t) i]; }

    // Looks in the layout's items and not in the painted image, so it tells whether the row was
    // laid out.
    bool showsPerWidgetLine() const
    {
        const auto& items = panel.getPageLayout().getItems();
        return std::any_of (items.begin(), items.end(),
                            [] (const auto& item) { return item.kind == OptionsRowItem::textRow && item.title == perWidgetLine; });
    }

    OptionsPanel panel;
    std::vector<int> reports;
};

/** The number of distinct values of a coordinate among the tiles. */
template <typename Coordinate>
size_t distinct (const std::vector<Rect>& tiles, Coordinate coordinate)
{
    std::set<int> values;
    for (const auto& t : tiles)
        values.insert (coordinate (t));
    return values.size();
}
} // namespace

TEST_F (MeterGradientPageTest, TilesFillTheCardInThreeTwoOrOneColumns)
{
    // Card width; columns, rows and the height of the tile block.
    struct Row { int card; size_t columns, rows; int block; };
    // The widths sit on both sides of each switch. Three tiles of at least 118 with two gaps of 10
    // need 374, plus 16 of inset on each side makes 406, so 405 falls back to two columns. Two
    // tiles need 118 * 2 + 10 + 32 = 278, so 277 leaves one. The block is 6 px plus the rows of 78
    // with gaps of 10: three rows give 6 + 234 + 20 = 260.
    const Row rows[] { { 500, 3, 3, 260 }, { 406, 3, 3, 260 }, { 405, 2, 4, 348 }, { 300, 2, 4, 348 }, { 278, 2, 4, 348 },
                       { 277, 1, 7, 612 }, { 250, 1, 7, 612 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("card " + juce::String (row.card));
        OptionsPageLayout layout;
        // The card is 56 narrower than the layout, so this sum yields exactly the card width under
        // test.
        layout.start (row.card + 56);
        page().layOut (layout);

        const auto& tiles = page().getTiles();
        ASSERT_EQ (tiles.size(), 7u);
        EXPECT_EQ (distinct (tiles, [] (const Rect& t) { return t.getX(); }), row.columns);
        EXPECT_EQ (distinct (tiles, [] (const Rect& t) { return t.getY(); }), row.rows);

        const auto& card = layout.getSections().front();
        EXPECT_EQ (card.title, "Gradient");
        EXPECT_EQ (card.bounds.getWidth(), row.card);
        EXPECT_EQ (card.bounds.getHeight(), 30 + row.block + 10);
        EXPECT_EQ (tiles.front().getPosition(), card.bounds.getPosition() + juce::Point<int> (16, 36)) << "inset 16, 6 below the heading";
        EXPECT_EQ (tiles.back().getBottom(), card.bounds.getY() + 30 + row.block);
        for (const auto& t : tiles)
        {
            EXPECT_EQ (t.getHeight(), 78);
            EXPECT_GE (t.getWidth(), 118);
            EXPECT_LE (t.getRight(), card.bounds.getRight() - 16);
        }
        // In one column the second tile lies a tile and a gap lower, 78 + 10; otherwise it shares
        // the first tile's row.
        EXPECT_EQ (tiles[1].getY() - tiles[0].getY(), row.columns == 1 ? 88 : 0);
    }
}

TEST_F (MeterGradientPageTest, PerWidgetShowsItsLineAndAMapHidesItKeepingTheScroll)
{
    // A low panel makes the content taller than the view, so that it can be scrolled to 120 below.
    panel.setSize (564 + panelMargin, 300);
    panel.setColourMap (-1);
    EXPECT_EQ (panel.getMirrors().colourMapTile, 0);
    ASSERT_TRUE (showsPerWidgetLine());
    // Taken while the line is shown. The height must drop when a map is picked and return to
    // exactly this value when "Per widget" is picked again.
    const auto tallHeight = panel.getContent().getHeight();

    panel.getViewport().setViewPosition (0, 120);
    pressContent (panel, tile (2).getCentre()); // Magma
    EXPECT_EQ (reports, std::vector<int> { 1 });
    EXPECT_FALSE (showsPerWidgetLine());
    EXPECT_LT (panel.getContent().getHeight(), tallHeight);
    EXPECT_EQ (panel.getViewport().getViewPositionY(), 120);

    // Another map: no layout change; "Per widget" again, and again.
    pressContent (panel, tile (4).getCentre());
    pressContent (panel, tile (0).getCentre());
    EXPECT_TRUE (showsPerWidgetLine());
    // A press on the tile that is already selected still reports, hence the second -1. The next
    // press lands in the 10 px gap and adds nothing.
    pressContent (panel, tile (0).getCentre());
    pressContent (panel, tile (0).getBottomRight() + juce::Point<int> (5, 5)); // between tiles
    EXPECT_EQ (reports, (std::vector<int> { 1, 3, -1, -1 }));
    EXPECT_EQ (panel.getContent().getHeight(), tallHeight);
    EXPECT_EQ (panel.getMirrors().colourMapTile, 0);
}

TEST_F (MeterGradientPageTest, TheEditorsMapChoosesTheTileSilently)
{
    struct Row { int mapId; int tile; bool line; };
    // Any negative id given here selects tile 0 and brings the line. Id 9 becomes 10, which is
    // past the last tile, 6, but still counts as a map, so the line stays hidden.
    const Row rows[] { { 3, 4, false }, { -1, 0, true }, { 5, 6, false }, { -7, 0, true }, { 9, 10, false } };
    for (const auto& row : rows)
    {
        panel.setColourMap (row.mapId);
        EXPECT_EQ (panel.getMirrors().colourMapTile, row.tile) << row.mapId;
        EXPECT_EQ (showsPerWidgetLine(), row.line) << row.mapId;
    }
    EXPECT_TRUE (reports.empty());
}

TEST_F (MeterGradientPageTest, BarsShowTheMapAndTheSelectedTileIsRinged)
{
    panel.setColourMap (magmaColourMap);
    const auto image = paintContent (panel);
    const auto card = panel.getPageLayout().getSections().front();
    // The card's surface is laid over the panel's background, so the expected pixel is the blend
    // of the two.
    const auto cardColour = optionsStyle::panelBackground().overlaidWith (optionsStyle::recessedSurface());

    for (int bar = 0; bar < gradientTileBars; ++bar)
    {
        const auto area = gradientTileBar (tile (2), bar);
        // The bars sample the upper part of the map: bar 0 at 0.28 and bar 11 at 1.0. Each is
        // probed 3 px above its bottom edge, in the middle of its width.
        const auto expected = colourMapColour (magmaColourMap, (float) bar / 11.0f * 0.72f + 0.28f);
        EXPECT_TRUE (coloursNear (image.getPixelAt ((int) area.getCentreX(), (int) area.getBottom() - 3), expected, 3)) << "bar " << bar;
        EXPECT_GE (area.getHeight(), 14.0f);
    }

    // The ring around Magma's tile, 3 px outside it, in the tile's colour; the recessed ring inside it.
    const auto ringed = tile (2);
    // On the scale of the bars this is 0.66, as 0.66 * 0.72 + 0.28 = 0.7552.
    const auto tileColour = colourMapColour (magmaColourMap, 0.7552f);
    EXPECT_TRUE (coloursNear (image.getPixelAt (ringed.getCentreX(), ringed.getY() - 3), tileColour, 12));
    EXPECT_TRUE (coloursNear (image.getPixelAt (ringed.getX() - 3, ringed.getCentreY()), tileColour, 12));
    EXPECT_TRUE (coloursNear (image.getPixelAt (ringed.getCentreX(), ringed.getY() - 1), optionsStyle::recessedSurface(), 12));
    EXPECT_TRUE (coloursNear (image.getPixelAt (ringed.getX() + 12, ringed.getBottom() - 12), tileColour, 12)) << "its lit dot";

    // No ring, and an unlit dot, on the others.
    for (const int other : { 0, 1, 3 })
    {
        EXPECT_TRUE (coloursNear (image.getPixelAt (tile (other).getCentreX(), tile (other).getY() - 3), cardColour, 3)) << other;
        EXPECT_TRUE (coloursNear (image.getPixelAt (tile (other).getX() + 12, tile (other).getBottom() - 12), optionsStyle::unlitDot(), 12))
            << other;
    }
    EXPECT_TRUE (card.bounds.contains (tile (6)));

    // A stored map beyond the six rings no tile.
    panel.setColourMap (9);
    const auto unselected = paintContent (panel);
    for (int i = 0; i < MeterGradientPage::tileCount; ++i)
        EXPECT_TRUE (coloursNear (unselected.getPixelAt (tile (i).getCentreX(), tile (i).getY() - 3), cardColour, 3)) << i;
}
