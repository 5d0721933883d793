/*
 * Draws the options window off screen in a dark and a light theme, saves each picture and tests
 * chosen pixels against the style's colours. SetUp applies the theme before a test makes its
 * window, and the snapshot is taken once the test has set up the panel. Flat areas are compared
 * with a tight limit, small shapes with a looser one, and text is only tested for being drawn at
 * all. The fixed coordinates rely on a sidebar 208 px wide and on the panel starting at the
 * window's top left corner.
 */
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "options/OptionsStyle.h"
#include "options/OptionsWindow.h"
#include "tests/options/OptionsTestSupport.h"
#include "tests/SavePicture.h"

using namespace optionstest;

namespace
{
using canvastest::coloursNear;

class OptionsPicturesTest : public ::testing::TestWithParam<int>
{
protected:
    // The order matters: the mode is set first, then the colours are refreshed from it, and then
    // the panel is told to take them up.
    void SetUp() override
    {
        testsupport::prepareDisplayForWindows();
        resetLook (mode());
        lookAndFeel.refreshColours();
        panel.sendLookAndFeelChange(); // as the editor does after a theme change
    }

    int mode() const { return GetParam(); }
    // Keeps the two themes' pictures apart, as in options-window-dark.png and
    // options-window-light.png.
    juce::String suffix() const { return mode() == 0 ? "dark" : "light"; }

    /** The window's picture once its messages have arrived. */
    juce::Image snapshot (OptionsWindow& window)
    {
        // Pending messages are handled first so that their changes are in the picture. At scale
        // 1.0 one pixel is one unit of layout, so component bounds can be used as pixel positions.
        flushMessages();
        return window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    }

    // Declared before the panel and so destroyed after it. Each window is a local of its test and
    // goes before both.
    OndelaLookAndFeel lookAndFeel;
    OptionsPanel panel;
};

/** Whether some pixel of the area differs clearly from the background: something is drawn there. */
bool hasInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    // Right and bottom are exclusive, and the first differing pixel ends the search. An empty area
    // has no ink.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! coloursNear (image.getPixelAt (x, y), background, 40))
                return true;
    return false;
}
} // namespace

TEST_P (OptionsPicturesTest, TheWindowShowsTheSidebarThePageTitleAndTheFooter)
{
    panel.selectPage (4);
    panel.setUpdateState (true, false);
    OptionsWindow window (panel, lookAndFeel);
    const auto image = snapshot (window);
    EXPECT_TRUE (testsupport::savePicture (image, "options-window-" + suffix() + ".png"));

    EXPECT_TRUE (coloursNear (image.getPixelAt (100, 560), optionsStyle::recessedSurface(), 2)) << "sidebar";
    // 207 is the last column of the 208 px sidebar, where the hairline is blended over its
    // surface.
    EXPECT_TRUE (coloursNear (image.getPixelAt (207, 300), optionsStyle::recessedSurface().overlaidWith (optionsStyle::hairline()), 2))
        << "the sidebar's right edge";
    EXPECT_TRUE (coloursNear (image.getPixelAt (700, 72), optionsStyle::panelBackground(), 2)) << "content, above the first card";
    EXPECT_TRUE (coloursNear (image.getPixelAt (20, 630), optionsStyle::recessedSurface(), 2)) << "footer";

    // The current page's row: the selection tint and the accent dot.
    const auto rows = panel.findPages();
    // The search result is dereferenced at once, so page 4 has to be among the rows. No query is
    // typed in this test.
    const auto interfaceRow = std::find_if (rows.begin(), rows.end(), [] (const auto& row) { return row.page == 4; })->bounds;
    EXPECT_TRUE (coloursNear (image.getPixelAt (interfaceRow.getRight() - 4, interfaceRow.getCentreY()),
                              optionsStyle::recessedSurface().overlaidWith (optionsStyle::selectionTint()), 2));
    EXPECT_TRUE (coloursNear (image.getPixelAt (interfaceRow.getX() + 13, interfaceRow.getCentreY()), optionsStyle::accent(), 40));
    // Trimming 24 px skips the accent dot at 13, which would otherwise count as the title's ink.
    EXPECT_TRUE (hasInk (image, interfaceRow.withTrimmedLeft (24).withWidth (60), optionsStyle::recessedSurface())) << "its title";

    // The page title and subtitle, at (28, 24) in the content right of the sidebar.
    EXPECT_TRUE (hasInk (image, { 208 + 28, 24, 100, 22 }, optionsStyle::panelBackground()));
    EXPECT_TRUE (hasInk (image, { 208 + 28, 46, 200, 18 }, optionsStyle::panelBackground()));

    // The magnifier inside the search box, and the version in the footer.
    EXPECT_TRUE (coloursNear (image.getPixelAt (150, 27), optionsStyle::inputBackground(), 2)) << "the search box";
    // Only the magnifier's 10 x 10 px are searched, against the box's own colour, so the box
    // itself is not ink.
    EXPECT_TRUE (hasInk (image, { 18, 21, 10, 10 }, optionsStyle::inputBackground()));
    EXPECT_TRUE (hasInk (image, { 16, 590, 110, 40 }, optionsStyle::recessedSurface()));
}

TEST_P (OptionsPicturesTest, ASearchWithoutAMatchSaysSo)
{
    OptionsWindow window (panel, lookAndFeel);
    typeQuery (panel, "zebra");
    const auto image = snapshot (window);
    EXPECT_TRUE (testsupport::savePicture (image, "options-search-no-match-" + suffix() + ".png"));

    EXPECT_TRUE (hasInk (image, { 12, 56, 184, 18 }, optionsStyle::recessedSurface())) << "Nothing matches that.";
    // The area ends at x = 201, short of the edge line in column 207, which could otherwise pass
    // for a row.
    EXPECT_FALSE (hasInk (image, { 2, 80, 200, 480 }, optionsStyle::recessedSurface())) << "no rows";
    EXPECT_TRUE (hasInk (image, { 208 + 28, 24, 100, 22 }, optionsStyle::panelBackground())) << "the page stays";
}

TEST_P (OptionsPicturesTest, ThePageVocabularyDrawsCardsRowsAndNotes)
{
    auto page = std::make_unique<VocabularyPage> (panel.getContent());
    auto& vocabulary = *page;
    panel.installPage (4, std::move (page));
    panel.selectPage (4);
    vocabulary.glowSwitch.setOn (true, false);
    OptionsWindow window (panel, lookAndFeel);
    const auto image = snapshot (window);
    EXPECT_TRUE (testsupport::savePicture (image, "options-vocabulary-" + suffix() + ".png"));

    // Layout bounds count from the content's left edge, and the sidebar shifts them by 208 in the
    // picture: x = 28 is pixel 236. No vertical shift is needed while the page is unscrolled.
    const auto offset = juce::Point<int> (208, 0);
    const auto& layout = panel.getPageLayout();
    const auto& card = layout.getSections().front();
    const auto cardColour = optionsStyle::panelBackground().overlaidWith (optionsStyle::recessedSurface());
    EXPECT_TRUE (coloursNear (image.getPixelAt (card.bounds.getX() + offset.x + 6, card.bounds.getBottom() - 6), cardColour, 2));
    EXPECT_TRUE (hasInk (image, juce::Rectangle<int> (card.bounds.getX() + 16, card.bounds.getY() + 12, 60, 14) + offset, cardColour))
        << "the card's title";

    // front() on an empty vector is undefined, so the test stops here if the card has no dividers.
    ASSERT_FALSE (card.dividers.empty());
    // A divider is stored as a y position alone, so x comes from the card's centre.
    EXPECT_TRUE (coloursNear (image.getPixelAt (card.bounds.getCentreX() + offset.x, card.dividers.front()),
                              cardColour.overlaidWith (optionsStyle::faintDivider()), 2))
        << "a divider between rows";

    const auto& note = layout.getItems().back();
    // The dot's offset of 18 and 21 px makes sense only for a note box, so the kind is checked
    // first.
    ASSERT_EQ (note.kind, OptionsRowItem::noteBox);
    EXPECT_TRUE (coloursNear (image.getPixelAt (note.bounds.getX() + 18 + offset.x, note.bounds.getY() + 21), optionsStyle::accent(), 40))
        << "the note box's dot";

    // The selection ring around the first swatch: the colour 3 px outside it.
    const auto swatch = vocabulary.swatches.front() + offset;
    // The ring's expected colour is the same literal in both themes.
    EXPECT_TRUE (coloursNear (image.getPixelAt (swatch.getCentreX(), swatch.getY() - 3), juce::Colour (0xFF5B8CFF), 60));
}

// Runs each test once per mode and names the runs by theme, so a failure ends in /Dark or /Light
// instead of a bare index.
INSTANTIATE_TEST_SUITE_P (Themes, OptionsPicturesTest, ::testing::Values (0, 1),
                          [] (const ::testing::TestParamInfo<int>& theme) { return theme.param == 0 ? "Dark" : "Light"; });
