/*
 * Covers the Status bar page and the preview strip it paints. The first group calls the preview's
 * free functions directly, for text, opacity, areas and drawing; the fixture's tests then work
 * through the panel. State enters silently by setStatusBarState, and switch changes leave through
 * onStatusBarToggle and onStatusBarItemToggle. Whether the bar is shown governs the rest: hiding
 * it dims and disables the item switches and takes LIVE out of the preview, but leaves each item's
 * own setting alone.
 */
#include "options/OptionsStyle.h"
#include "options/pages/statusBar/StatusBarPage.h"
#include "tests/options/OptionsTestSupport.h"

using namespace optionstest;

namespace
{
using Rect = juce::Rectangle<int>;

// The flags follow the order of the preview's texts: Record, Grab clip, Sustain, MIDI in, Key, Tap
// and the time. The same index picks an entry in itemSwitches and itemLabels.
constexpr StatusBarItems allOn { true, true, true, true, true, true, true };

class StatusBarPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLook();
        panel.setSize (820, 640);
        panel.selectPage (8);
    }

    StatusBarPage& page()
    {
        auto* found = dynamic_cast<StatusBarPage*> (panel.getPage (8));
        EXPECT_NE (found, nullptr);
        return *found;
    }

    /** The page's content painted, as the window shows it. */
    juce::Image paintContent()
    {
        auto& content = panel.getContent();
        // Paints the whole content, including what the viewport would cut off. At scale 1 a pixel
        // of the image has the same coordinates as in the content, so layout rectangles can be
        // used on it directly.
        return content.createComponentSnapshot (content.getLocalBounds(), true, 1.0f);
    }

    /** Whether something other than the colour is drawn in the area. */
    static bool hasInk (const juce::Image& image, Rect area, juce::Colour background)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (! canvastest::coloursNear (image.getPixelAt (x, y), background, 30))
                    return true;
        return false;
    }

    OptionsPanel panel;
};
} // namespace

TEST (StatusBarPreviewTest, AllItemsOnReadTheSevenTextsFourSpacesApart)
{
    EXPECT_EQ (statusPreviewText (allOn),
               juce::String::fromUTF8 ("\xe2\x97\x8f Record \xe2\x96\xbe    Grab clip    Sustain    \xe2\x97\x8f MIDI in    Key \xe2\x96\xbe    "
                                       "Tap 120 \xe2\x97\x8b\xe2\x97\x8f    \xe2\x96\xb6 1:03 / 3:24"));
    // Items that are off leave no gap: the four spaces stand only between texts that are shown,
    // and with nothing on the result is empty.
    EXPECT_EQ (statusPreviewText ({ false, true, false, false, true, false, false }), juce::String::fromUTF8 ("Grab clip    Key \xe2\x96\xbe"));
    EXPECT_EQ (statusPreviewText ({}), "");
}

TEST (StatusBarPreviewTest, TagsDimWithTheirItemAndWithTheBar)
{
    struct Row { bool itemOn, barShown; float opacity; juce::uint8 alpha; };
    // The two factors multiply: 0.5 for an item that is off and 0.45 for a hidden bar give 0.225
    // together. The alpha is the opacity times 255, rounded: 127.5 becomes 128, 114.75 becomes 115
    // and 57.375 becomes 57.
    for (const auto& row : { Row { true, true, 1.0f, 255 }, Row { false, true, 0.5f, 128 }, Row { true, false, 0.45f, 115 },
                             Row { false, false, 0.225f, 57 } })
    {
        SCOPED_TRACE (juce::String (row.itemOn ? "item on" : "item off") + (row.barShown ? ", bar shown" : ", bar hidden"));
        EXPECT_FLOAT_EQ (statusTagOpacity (row.itemOn, row.barShown), row.opacity);
        EXPECT_EQ (optionsStyle::groupHeadingText().withAlpha (statusTagOpacity (row.itemOn, row.barShown)).getAlpha(), row.alpha);
    }
}

TEST (StatusBarPreviewTest, ANarrowStripCutsTheTextsShortOfLive)
{
    // There is no fixture here, so the look has to be reset by hand before any text is measured.
    optionstest::resetLook();
    const auto text = statusPreviewText (allOn);
    const auto wide = statusPreviewAreas ({ 0, 0, 900, 36 });
    EXPECT_EQ (curtailedPreviewText (text, wide.text.getWidth()), text);

    // 264 is the strip's width at the narrowest content, 320 less the margins of 56. LIVE ends 14
    // px before the right edge, and the text gives way to it with a gap of 12.
    const auto narrow = statusPreviewAreas ({ 0, 0, 264, 36 });
    EXPECT_GT (narrow.live.getWidth(), 10.0f) << "LIVE keeps its room";
    EXPECT_EQ (narrow.live.getRight(), 264.0f - 14.0f);
    EXPECT_EQ (narrow.text.getRight(), narrow.live.getX() - 12.0f);
    const auto shown = curtailedPreviewText (text, narrow.text.getWidth());
    // Either form of ellipsis is accepted, three dots or the single character.
    EXPECT_TRUE (shown.endsWith ("...") || shown.endsWith (juce::String::fromUTF8 ("\xe2\x80\xa6"))) << shown;
    EXPECT_LT (shown.length(), text.length());
}

TEST (StatusBarPreviewTest, TheDotOfRecordIsDrawnAsAShape)
{
    // The fonts have no such glyph: a missing one would show as an empty box, never a filled dot.
    optionstest::resetLook();
    auto image = canvastest::blankImage (300, 36, optionsStyle::recessedSurface());
    {
        // The block ends the life of the Graphics object before the image is read, so that the
        // drawing is complete by then.
        juce::Graphics g (image);
        paintStatusBarPreview (g, { 0, 0, 300, 36 }, { true, false, false, false, false, false, false }, true);
    }
    // True if the 3 by 3 block from x, y has the text colour throughout. The thin outline of an
    // empty box can't fill such a block, whereas a filled dot can.
    const auto solid = [&] (int x, int y)
    {
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx)
                if (! canvastest::coloursNear (image.getPixelAt (x + dx, y + dy), optionsStyle::secondaryText(), 24))
                    return false;
        return true;
    };
    auto found = false;
    // The search covers only the place of the dot, from the strip's left inset of 14 and around
    // the middle of its height, so that letters further right don't count.
    for (int y = 8; y < 28 && ! found; ++y)
        for (int x = 14; x < 26 && ! found; ++x)
            found = solid (x, y);
    EXPECT_TRUE (found) << "a filled dot before Record";
}

TEST_F (StatusBarPageTest, SetStatusBarStateShowsTheSwitchesAndFiresNothing)
{
    RecordingCallbacks recorded (panel);
    auto& p = page();
    panel.setStatusBarState (true, { true, false, true, true, false, true, true });
    EXPECT_TRUE (p.showSwitch.isOn());
    EXPECT_FALSE (p.itemSwitches[1].isOn());
    EXPECT_TRUE (p.itemSwitches[2].isOn());
    for (auto& toggle : p.itemSwitches)
        EXPECT_TRUE (toggle.isEnabled());

    // Hiding the bar disables the item switches but must not turn them off, so their settings are
    // still there when the bar is shown again.
    panel.setStatusBarState (false, allOn);
    EXPECT_FALSE (p.showSwitch.isOn());
    for (size_t i = 0; i < p.itemSwitches.size(); ++i)
    {
        EXPECT_FALSE (p.itemSwitches[i].isEnabled()) << i;
        EXPECT_TRUE (p.itemSwitches[i].isOn()) << i;
    }
    EXPECT_EQ (recorded.total(), 0);
}

TEST_F (StatusBarPageTest, TheShowSwitchDimsAndDisablesTheItemsAndReports)
{
    std::vector<bool> shown;
    std::vector<std::pair<int, bool>> items;
    panel.onStatusBarToggle = [&] (bool on) { shown.push_back (on); };
    panel.onStatusBarItemToggle = [&] (int item, bool on) { items.emplace_back (item, on); };
    panel.setStatusBarState (true, allOn);
    auto& p = page();

    // A press on the row's text, as on the switch.
    auto& content = panel.getContent();
    // The first toggle area belongs to the row of the show switch. The bar was shown, so the press
    // turns it off.
    content.mouseDown (pressAt (content, panel.getPageLayout().getToggleAreas().front().bounds.getCentre().toFloat()));
    EXPECT_EQ (shown, (std::vector<bool> { false }));
    for (size_t i = 0; i < p.itemSwitches.size(); ++i)
    {
        EXPECT_FALSE (p.itemSwitches[i].isEnabled());
        // The tolerance is needed because a component keeps its alpha in 8 bits: 0.45 becomes 115
        // / 255, about 0.451.
        EXPECT_NEAR (p.itemSwitches[i].getAlpha(), 0.45f, 0.005f);
        EXPECT_NEAR (p.itemLabels[i].getAlpha(), 0.45f, 0.005f);
    }
    EXPECT_FALSE (panel.getMirrors().statusBarShown) << "kept, so that another setter does not undo it";
    panel.setSustainPedal (true);
    EXPECT_FALSE (p.showSwitch.isOn());

    p.showSwitch.setOn (true, true);
    EXPECT_FLOAT_EQ (p.itemLabels[3].getAlpha(), 1.0f);
    EXPECT_TRUE (p.itemSwitches[3].isEnabled());
    p.itemSwitches[3].setOn (false, true);
    EXPECT_EQ (shown, (std::vector<bool> { false, true }));
    // One entry only: disabling and enabling the item switches along with the bar must not be
    // reported as changes of the items.
    EXPECT_EQ (items, (std::vector<std::pair<int, bool>> { { 3, false } }));
}

TEST_F (StatusBarPageTest, AtTheNarrowestSwitchesSitRightAndLabelsLeft)
{
    // The content is 220 narrower than the panel but at least 320: 820 gives 600, 540 gives
    // exactly 320, and 300 would give 80 and is held at 320, so there the content is wider than
    // the panel.
    for (const auto width : { 820, 540, 300 })
    {
        SCOPED_TRACE ("panel " + juce::String (width) + " px wide");
        panel.setSize (width, 640);
        auto& p = page();
        for (size_t i = 0; i < p.itemSwitches.size(); ++i)
        {
            const auto row = p.getItemRows()[i];
            // The switch is 38 by 21 and ends at the row's right edge; the label starts at its
            // left edge. Both begin 10 px above the row's middle.
            EXPECT_EQ (p.itemSwitches[i].getBounds(), Rect (row.getRight() - 38, row.getCentreY() - 10, 38, 21));
            EXPECT_EQ (p.itemLabels[i].getBounds(), Rect (row.getX(), row.getCentreY() - 10, 140, 20));
            EXPECT_EQ (row.getHeight(), 42);
        }
        EXPECT_EQ (panel.getContent().getWidth(), juce::jmax (320, width - 208 - 12));
    }
    // The panel is still 300 wide from the last pass of the loop. The card takes 56 off the
    // content and its padding another 32, which leaves 232 for the row.
    EXPECT_EQ (page().getItemRows()[0].getWidth(), 320 - 56 - 32);
    const auto& sections = panel.getPageLayout().getSections();
    ASSERT_EQ (sections.size(), 2u);
    EXPECT_EQ (sections[1].title, "Shown items");
    EXPECT_EQ (sections[1].dividers.size(), 6u);
    // The strip follows 36 px below the last card and is as wide as the card, 264.
    EXPECT_EQ (page().getPreviewStrip(), Rect (28, sections[1].bounds.getBottom() + 16 + 20, 320 - 56, 36));
}

TEST_F (StatusBarPageTest, ThePreviewShowsLiveOnlyWhileTheBarIsShown)
{
    // A lambda, so the strip's position is read again after each change of state. Taking 10 px off
    // the top and bottom limits the check to the middle band of the strip.
    const auto liveArea = [&]
    {
        const auto areas = statusPreviewAreas (page().getPreviewStrip());
        return areas.live.getSmallestIntegerContainer().reduced (0, 10);
    };
    const auto strip = optionsStyle::panelBackground().overlaidWith (optionsStyle::recessedSurface());

    panel.setStatusBarState (true, allOn);
    auto image = paintContent();
    EXPECT_TRUE (hasInk (image, liveArea(), strip)) << "LIVE";
    const auto textArea = statusPreviewAreas (page().getPreviewStrip()).text.getSmallestIntegerContainer().reduced (0, 10);
    EXPECT_TRUE (hasInk (image, textArea.withWidth (60), strip));
    // The last 4 px before the gap to LIVE must stay bare, even with all seven texts on.
    EXPECT_FALSE (hasInk (image, textArea.withLeft (textArea.getRight() - 4), strip)) << "the texts stop short of LIVE";

    panel.setStatusBarState (false, allOn);
    image = paintContent();
    EXPECT_FALSE (hasInk (image, liveArea(), strip)) << "no LIVE";
    // The text area depends on the strip alone and not on the bar's state, so the rectangle from
    // the shown state serves here too. The preview must still say something when the bar is
    // hidden.
    EXPECT_TRUE (hasInk (image, textArea.withWidth (60), strip)) << "Status bar hidden";
}
