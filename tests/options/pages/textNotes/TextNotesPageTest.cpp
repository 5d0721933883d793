/*
 * Checks the options page for fonts, interface size and note naming by driving an OptionsPanel
 * from outside and reading the result back. State goes in through the panel's setters or through
 * simulated picks and presses; it comes out as component bounds, painted pixels, the panel's
 * mirrors and the lists filled by the fixture's callbacks. Two directions are held apart: a setter
 * changes what is shown and reports nothing, while a user's action is both reported and stored.
 */
#include "options/pages/textNotes/NamingTile.h"
#include "tests/options/pages/PagesTestSupport.h"

using namespace optionstest;
using namespace pagestest;

namespace
{
using canvastest::coloursNear;
using Rect = juce::Rectangle<int>;

// The panel is declared first, so it is built before the recorder that takes it and destroyed
// after the recorder and the two lists its callbacks write to.
class TextNotesPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLook();
        recorded = std::make_unique<RecordingCallbacks> (panel);
        // Assigned after the recorder is built, so these three lambdas are the ones in place
        // during a test. Silence is therefore checked on the recorder's total and on schemes or
        // families as well.
        panel.onNoteNamesChange = [this] (int scheme) { schemes.push_back (scheme); };
        panel.onInterfaceFontChange = [this] (const juce::String& family) { families.add ("interface " + family); };
        panel.onNoteFontChange = [this] (const juce::String& family) { families.add ("note " + family); };
        showPageAt (panel, TextNotesPage::pageIndex, 564);
    }

    TextNotesPage& page() { return pageOf<TextNotesPage> (panel); }

    OptionsPanel panel;
    std::unique_ptr<RecordingCallbacks> recorded;
    std::vector<int> schemes;
    juce::StringArray families;
};
} // namespace

TEST_F (TextNotesPageTest, NamingTilesTakeOneTwoOrThreeColumns)
{
    // Content width; the three tiles, the Note names card's height and the font rows' label width.
    struct Row { int content; Rect first, second, third; int cardHeight, labelWidth; };
    // The tile area is the content width less 56 for the card's margins and 32 for its padding.
    // Columns are at least 118 wide with gaps of 10: at 461 the area is 373, one short of the 3 *
    // 118 + 20 that three need, so two share 363 as 181 and 182. At 880 the area of 792 leaves
    // 772, split 257, 257, 258. The label widths agree with half the area, up to 140: 232 / 2 =
    // 116, 246 / 2 = 123.
    const Row rows[] {
        // cursor 264: one column of 232, the block 206 high; the labels give way to the boxes
        { 320, { 44, 310, 232, 60 }, { 44, 380, 232, 60 }, { 44, 450, 232, 60 }, 30 + 206 + 10, 116 },
        // cursor 278: two of 118, the third alone
        { 334, { 44, 310, 118, 60 }, { 172, 310, 118, 60 }, { 44, 380, 118, 60 }, 30 + 136 + 10, 123 },
        { 461, { 44, 310, 181, 60 }, { 235, 310, 182, 60 }, { 44, 380, 181, 60 }, 30 + 136 + 10, 140 },
        // cursor 406: the tile area of 374 gives three of 118
        { 462, { 44, 310, 118, 60 }, { 172, 310, 118, 60 }, { 300, 310, 118, 60 }, 30 + 66 + 10, 140 },
        { 880, { 44, 310, 257, 60 }, { 311, 310, 257, 60 }, { 578, 310, 258, 60 }, 30 + 66 + 10, 140 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("content " + juce::String (row.content));
        showPageAt (panel, TextNotesPage::pageIndex, row.content);
        const auto& tiles = page().getNamingTiles();
        ASSERT_EQ (tiles.size(), 3u);
        EXPECT_EQ (tiles[0], row.first);
        EXPECT_EQ (tiles[1], row.second);
        EXPECT_EQ (tiles[2], row.third);

        const auto& sections = panel.getPageLayout().getSections();
        ASSERT_EQ (sections.size(), 2u);
        EXPECT_EQ (sections[0].title, "Fonts");
        EXPECT_EQ (sections[0].bounds, Rect (28, 80, row.content - 56, 30 + 3 * 46 + 10));
        EXPECT_EQ (sections[1].title, "Note names");
        // The Fonts card ends at 80 + 178 = 258 and this one starts 16 lower. Tiles begin at 274 +
        // 30 + 6 = 310; that 6 is part of the block height, as in 6 + 3 * 60 + 2 * 10 = 206.
        EXPECT_EQ (sections[1].bounds, Rect (28, 274, row.content - 56, row.cardHeight));
        EXPECT_EQ (sections[1].dividers.size(), 0u);

        EXPECT_EQ (page().interfaceFontLabel.getBounds(), Rect (44, 123, row.labelWidth, 20));
        EXPECT_EQ (page().interfaceFontBox.getBounds().getY(), 118);
        EXPECT_EQ (page().uiSizeControl.getBounds().getY(), 210);
    }
}

TEST_F (TextNotesPageTest, TheNamingSchemeIsClampedAndRingedSilently)
{
    struct Row { int scheme; int tile; };
    const Row rows[] { { 5, 2 }, { -1, 0 }, { 1, 1 }, { 2, 2 }, { 0, 0 } };
    for (const auto& row : rows)
    {
        panel.setNoteNames (row.scheme);
        EXPECT_EQ (panel.getMirrors().noteNames, row.tile) << row.scheme;

        const auto image = paintContent (panel);
        for (int i = 0; i < namingSchemeCount; ++i)
        {
            const auto t = page().getNamingTiles()[(size_t) i];
            // The ring lies outside the tile, so the sample is taken 3 px above its top edge.
            const auto ring = image.getPixelAt (t.getCentreX(), t.getY() - 3);
            EXPECT_EQ (coloursNear (ring, optionsStyle::accent(), 12), i == row.tile) << "scheme " << row.scheme << ", tile " << i;
        }
    }
    EXPECT_EQ (recorded->total(), 0);
    EXPECT_TRUE (schemes.empty());
}

TEST_F (TextNotesPageTest, TilesReportTheirSchemeEvenWhenChosenAlready)
{
    const auto tiles = page().getNamingTiles();
    pressContent (panel, tiles[1].getCentre());
    pressContent (panel, tiles[1].getCentre());
    // A rectangle's top left pixel belongs to it, its bottom right corner does not; 4 px further
    // on both axes must report nothing.
    pressContent (panel, tiles[2].getTopLeft());
    pressContent (panel, tiles[0].getBottomRight() + juce::Point<int> (4, 4)); // between tiles
    EXPECT_EQ (schemes, (std::vector<int> { 1, 1, 2 }));
    EXPECT_EQ (panel.getMirrors().noteNames, 2);
}

TEST_F (TextNotesPageTest, TheTilesNameTheSchemesInTheirOwnSpelling)
{
    EXPECT_EQ (namingSample (0), "C  D  E");
    EXPECT_EQ (namingSample (1), juce::String (L"Do  R\u00e9  Mi"));
    EXPECT_EQ (namingSample (2), "Do  Re  Mi");
    EXPECT_EQ (namingName (0), "English");
    EXPECT_EQ (namingName (1), juce::String (L"Solf\u00e8ge fran\u00e7ais"));
    EXPECT_EQ (namingName (2), juce::String (L"Solf\u00e8ge English"));
}

TEST_F (TextNotesPageTest, FontListsLeadWithTheEmbeddedFamiliesAndAMissingOneShowsTheFirst)
{
    const auto& list = page().getFamilies();
    ASSERT_GE (list.size(), 2);
    EXPECT_EQ (list[0], embeddedSansFamilyName());
    EXPECT_EQ (list[1], embeddedMonoFamilyName());
    for (auto* box : { &page().interfaceFontBox, &page().noteFontBox })
    {
        ASSERT_EQ (box->getNumItems(), list.size());
        EXPECT_EQ (box->getItemText (1), list[1]);
        // Item ids are the list index plus one, because a ComboBox keeps id 0 for no selection.
        EXPECT_EQ (box->getItemId (1), 2);
    }

    panel.setInterfaceFont ("No Such Family 7f3a");
    panel.setNoteFont (embeddedMonoFamilyName());
    // Delivers pending notifications; otherwise a wrongly sent report could still be queued when
    // families is checked.
    flushMessages();
    EXPECT_EQ (page().interfaceFontBox.getSelectedId(), 1);
    EXPECT_EQ (page().interfaceFontBox.getText(), embeddedSansFamilyName());
    EXPECT_EQ (page().noteFontBox.getSelectedId(), 2);
    EXPECT_EQ (panel.getMirrors().interfaceFont, "No Such Family 7f3a") << "the setting keeps the missing family";
    EXPECT_TRUE (families.isEmpty());
    EXPECT_EQ (recorded->total(), 0);

    // The user's picks report their family; showing the mirrors again keeps them.
    page().interfaceFontBox.setSelectedId (2, juce::sendNotification);
    page().noteFontBox.setSelectedId (1, juce::sendNotification);
    // sendNotification reaches a ComboBox's listeners asynchronously, so the two reports arrive
    // here.
    flushMessages();
    juce::StringArray expected;
    expected.add ("interface " + list[1]);
    expected.add ("note " + list[0]);
    EXPECT_EQ (families, expected);
    // An unrelated setter makes the page show its mirrors again; the boxes would fall back to the
    // earlier fonts if the picks had not been stored.
    panel.setSustainPedal (true);
    EXPECT_EQ (page().interfaceFontBox.getSelectedId(), 2);
    EXPECT_EQ (page().noteFontBox.getSelectedId(), 1);
}

TEST_F (TextNotesPageTest, UiSizeShowsTheSetterAndReportsTheUser)
{
    std::vector<int> sizes;
    panel.onUiSizeChange = [&sizes] (int size) { sizes.push_back (size); };
    auto& control = page().uiSizeControl;
    EXPECT_EQ (control.getSelectedIndex(), 1) << "M at first";

    panel.setUiSize (2);
    EXPECT_EQ (control.getSelectedIndex(), 2);
    panel.setUiSize (-4);
    EXPECT_EQ (control.getSelectedIndex(), 0);
    EXPECT_TRUE (sizes.empty());

    control.mouseUp (canvastest::mouseUpAt (control, 140.0f, 10.0f));
    EXPECT_EQ (sizes, std::vector<int> { 2 });
    EXPECT_EQ (panel.getMirrors().uiSize, 2);
}
