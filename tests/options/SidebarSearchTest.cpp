/*
 * Drives the sidebar of the Options panel through its search box, keys, wheel and mouse, without a
 * window. Typing sets the query, findPages() answers with the headings and page rows that are
 * left, each with its bounds after scrolling, and the tests compare those rows or press on them.
 * Filtering and scrolling change just the list; the current page changes on Return with a single
 * match, on a press on a visible page row, or through selectPage(). The positions expected here
 * assume the list starts at y 54 and that the footer takes the last 58 px.
 */
#include "tests/options/OptionsTestSupport.h"

using namespace optionstest;

namespace
{
class SidebarSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLook();
        panel.setSize (820, 640);
    }

    OptionsPanel panel;
};

// In page order, so a title's place here is also its page number: "Interface" is page 4 and
// "About" is page 9.
const juce::StringArray allTitles { "Devices", "Metronome", "Audio recording", "Video & streaming", "Interface",
                                    "Meter gradient", "Text & notes", "Layout", "Status bar", "About" };
} // namespace

TEST_F (SidebarSearchTest, AQueryListsThePagesWhoseTitleAndKeywordsHoldEveryWord)
{
    struct Row { const char* query; juce::StringArray pages; };
    // The words may come in either order and case, with extra blanks between them, and a part of a
    // word is enough: "stat" finds "Status bar". All of them have to match, so "dark zebra" finds
    // nothing though "dark" alone would help find a page. A query of blanks counts as none.
    const Row rows[] {
        { "", allTitles },
        { "   ", allTitles },
        { "\t \n", allTitles },
        { "dark  GLOW", { "Interface" } },
        { "Glow dark", { "Interface" } },
        { "spout", { "Video & streaming" } },
        { "midi", { "Devices", "Status bar" } },
        { "colour", { "Interface", "Meter gradient" } },
        { "about", { "About" } },
        { "stat", { "Status bar" } },
        { "zebra", {} },
        { "dark zebra", {} },
    };

    for (const auto& row : rows)
    {
        typeQuery (panel, row.query);
        EXPECT_EQ (pageTitles (panel.findPages()), row.pages) << '"' << row.query << '"';
    }
}

TEST_F (SidebarSearchTest, GroupHeadingsShowOnlyAboveMatchingPages)
{
    struct Row { const char* query; juce::StringArray rows; };
    // A heading is no match itself: "midi" is in the heading "Audio & MIDI", yet Metronome below
    // it is left out. The heading is there because Devices matches.
    const Row rows[] {
        { "", { "Audio & MIDI", "Devices", "Metronome", "Capture", "Audio recording", "Video & streaming", "Appearance",
                "Interface", "Meter gradient", "Text & notes", "Workspace", "Layout", "Status bar", "About" } },
        { "midi", { "Audio & MIDI", "Devices", "Workspace", "Status bar" } },
        { "spectrum", { "Appearance", "Meter gradient" } },
        { "notices", { "Workspace", "About" } },
    };

    for (const auto& row : rows)
    {
        typeQuery (panel, row.query);
        juce::StringArray shown;
        for (const auto& sidebarRow : panel.findPages())
            shown.add (sidebarRow.text);
        EXPECT_EQ (shown, row.rows) << '"' << row.query << '"';
    }
}

TEST_F (SidebarSearchTest, RowsStackFromBelowTheSearchBox)
{
    const auto rows = panel.findPages();
    ASSERT_EQ (rows.size(), 14u);

    // heading, 20 down; page rows 32 high, 34 apart; later headings after an 8 px gap
    EXPECT_EQ (rows[0].bounds, juce::Rectangle<int> (12, 54, 186, 16));
    EXPECT_EQ (rows[1].bounds, juce::Rectangle<int> (10, 74, 188, 32));
    EXPECT_EQ (rows[2].bounds, juce::Rectangle<int> (10, 108, 188, 32));
    EXPECT_EQ (rows[3].bounds, juce::Rectangle<int> (12, 150, 186, 16));
    EXPECT_EQ (rows[4].bounds, juce::Rectangle<int> (10, 170, 188, 32));
    // The full list is four headings of 20, ten pages of 34 and three gaps of 8: 80 + 340 + 24 =
    // 444. A page row is 32 high in its step of 34, hence the 2 added to the last bottom.
    EXPECT_EQ (rows.back().bounds.getBottom() + 2, 54 + 444);
    EXPECT_EQ (sidebarListHeight ({}), 444);
}

TEST_F (SidebarSearchTest, TypingFiltersWithoutChangingThePage)
{
    panel.selectPage (7);
    typeQuery (panel, "spout");
    EXPECT_EQ (panel.getCurrentPage(), 7);
    EXPECT_EQ (panel.getSearch().getQuery(), "spout");

    typeQuery (panel, "  Dark  GLOW ");
    // Blanks at the ends are cut and the letters lowered, but the double blank between the words
    // stays.
    EXPECT_EQ (panel.getSearch().getQuery(), "dark  glow");
    EXPECT_EQ (panel.getCurrentPage(), 7);
}

TEST_F (SidebarSearchTest, ReturnChoosesTheOnlyMatchAndNothingElse)
{
    struct Row { const char* query; int pageAfterReturn; };
    const Row rows[] {
        { "spout", 3 },
        { "dark glow", 4 },
        { "midi", 7 },    // two matches
        { "zebra", 7 },   // none
        { "", 7 },        // all ten
    };

    for (const auto& row : rows)
    {
        // Page 7 is chosen afresh for every query, so a 7 afterwards means that Return did nothing
        // and not that an earlier round's choice remained.
        panel.selectPage (7);
        typeQuery (panel, row.query);
        pressKey (panel, juce::KeyPress::returnKey);
        EXPECT_EQ (panel.getCurrentPage(), row.pageAfterReturn) << '"' << row.query << '"';
    }
}

TEST_F (SidebarSearchTest, ReturnChoosesTheOnlyMatchWhenItsRowIsScrolledAway)
{
    // At 100 px high, next to nothing of the list can show between the search box and the footer,
    // so even a single match can be scrolled out of sight.
    panel.setSize (660, 100);
    typeQuery (panel, "spout");
    wheelAt (panel, { 100.0f, 30.0f }, -10.0f);

    const auto rows = panel.findPages();
    ASSERT_EQ (pageTitles (rows), juce::StringArray ("Video & streaming"));
    // Unscrolled, the row would end at 54 + 20 + 32 = 106. Ending at 46 or higher proves that the
    // wheel hid it before Return is pressed.
    EXPECT_LE (rows.back().bounds.getBottom(), 46) << "the row is hidden under the search box";

    pressKey (panel, juce::KeyPress::returnKey);
    EXPECT_EQ (panel.getCurrentPage(), 3);
}

TEST_F (SidebarSearchTest, EscapeClearsTheQuery)
{
    typeQuery (panel, "zebra");
    // The list has to be empty first, so that the full list afterwards can be put down to Escape.
    ASSERT_TRUE (panel.findPages().empty());

    pressKey (panel, juce::KeyPress::escapeKey);
    EXPECT_EQ (panel.getSearch().getBox().getText(), "");
    EXPECT_EQ (pageTitles (panel.findPages()), allTitles);
}

TEST_F (SidebarSearchTest, TheWheelScrollsTheListOnlyWhenItDoesNotFit)
{
    // The list needs 444 px from y 54 and must end 8 px above the 58 px footer: 564 px in all.
    struct Row { int height; int lowestOffset; };
    // The lowest offset is the height less 564, and 0 where that is positive: 563 - 564 = -1 and
    // 300 - 564 = -264.
    const Row rows[] { { 640, 0 }, { 564, 0 }, { 563, -1 }, { 500, -64 }, { 300, -264 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.height);
        panel.setSize (820, row.height);
        const auto firstTop = [this] { return panel.findPages().front().bounds.getY(); };
        ASSERT_EQ (firstTop(), 54);

        // Twenty notches ask for 1200 px, far more than the 264 px of the smallest panel, so the
        // offset is sure to stop at its limit.
        for (int turn = 0; turn < 20; ++turn)
            wheelAt (panel, { 100.0f, 200.0f }, -1.0f);
        EXPECT_EQ (firstTop(), 54 + row.lowestOffset);
        EXPECT_EQ (panel.getSearch().getScrollOffset(), row.lowestOffset);
        if (row.lowestOffset < 0)
        {
            EXPECT_EQ (panel.findPages().back().bounds.getBottom() + 2, row.height - 58 - 8);
        }

        for (int turn = 0; turn < 20; ++turn)
            wheelAt (panel, { 100.0f, 200.0f }, 1.0f);
        EXPECT_EQ (firstTop(), 54);

        // one notch is 60 px
        wheelAt (panel, { 100.0f, 200.0f }, -0.5f);
        // Half a notch asks for 30 px, but at a height of 563 there is just 1 px to go.
        EXPECT_EQ (firstTop(), 54 + juce::jmax (row.lowestOffset, -30));
        // Back to the top, as the next height's first assertion expects the list at 54.
        for (int turn = 0; turn < 20; ++turn)
            wheelAt (panel, { 100.0f, 200.0f }, 1.0f);
    }
}

TEST_F (SidebarSearchTest, TheWheelOutsideTheSidebarLeavesTheList)
{
    // At this height the list could scroll by 164 px, so an offset of 0 is due to the pointer's
    // place: x 400 is well to the right of the rows, which end at 198.
    panel.setSize (820, 400);
    wheelAt (panel, { 400.0f, 620.0f - 240.0f }, -1.0f);
    EXPECT_EQ (panel.getSearch().getScrollOffset(), 0);
}

TEST_F (SidebarSearchTest, TypingScrollsTheListBackToTheTop)
{
    panel.setSize (820, 400);
    wheelAt (panel, { 100.0f, 200.0f }, -1.0f);
    // Shows that the list did move, to y -6, before typing is expected to bring it back.
    ASSERT_EQ (panel.findPages().front().bounds.getY(), 54 - 60);

    typeQuery (panel, "a");
    EXPECT_EQ (panel.getSearch().getScrollOffset(), 0);
    EXPECT_EQ (panel.findPages().front().bounds.getY(), 54);
}

TEST_F (SidebarSearchTest, APressOnAPageRowSelectsIt)
{
    const auto rows = panel.findPages();
    // Looks up the bounds by page number, since headings shift the row indices. The rows were read
    // once, which holds as long as nothing scrolls or filters the list.
    const auto rowOf = [&rows] (int page)
    {
        for (const auto& row : rows)
            if (row.kind == SidebarRow::pageRow && row.page == page)
                return row.bounds;
        return juce::Rectangle<int>();
    };

    panel.mouseDown (pressAt (panel, rowOf (5).getCentre().toFloat()));
    EXPECT_EQ (panel.getCurrentPage(), 5);
    EXPECT_EQ (panel.getPageTitle(), "Meter gradient");

    // a heading selects nothing
    panel.mouseDown (pressAt (panel, rows[3].bounds.getCentre().toFloat()));
    EXPECT_EQ (panel.getCurrentPage(), 5);

    panel.mouseDown (pressAt (panel, rowOf (9).getCentre().toFloat()));
    EXPECT_EQ (panel.getCurrentPage(), 9);
    EXPECT_EQ (panel.getPageTitle(), "About");
    EXPECT_EQ (panel.getPageSubtitle(), "");
}

TEST_F (SidebarSearchTest, RowsUnderTheSearchBoxOrTheFooterTakeNoPress)
{
    panel.setSize (820, 300);
    wheelAt (panel, { 100.0f, 200.0f }, -1.0f); // rows move up 60 px

    const auto rows = panel.findPages();
    ASSERT_EQ (rows[1].bounds, juce::Rectangle<int> (10, 14, 188, 32)); // Devices

    // Metronome is chosen first because the row pressed next is Devices, page 0: a press that got
    // through would show as a change.
    panel.selectPage (1);
    // The point lies inside the Devices row, which spans y 14 to 46 after scrolling, but also
    // inside the search box that covers it.
    panel.mouseDown (pressAt (panel, { 100.0f, 44.0f }));
    EXPECT_EQ (panel.getCurrentPage(), 1) << "a row behind the search box is not showing";

    // a row that reaches below the sidebar is hidden by the footer
    for (const auto& row : rows)
        if (row.kind == SidebarRow::pageRow && row.bounds.getY() > 300 - 58)
        {
            // After the scroll four page rows start below y 242, at 274, 336, 370 and 404. The
            // first is behind the footer and the others lie beyond the panel's 300 px.
            panel.mouseDown (pressAt (panel, row.bounds.getCentre().toFloat()));
            EXPECT_EQ (panel.getCurrentPage(), 1) << row.text;
        }
}
