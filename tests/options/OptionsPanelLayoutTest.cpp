/*
 * Checks where the options panel puts its footer, sidebar and page, and how its buttons, toggle
 * rows and scroll position react. googletest builds a fresh fixture for each test, and SetUp gives
 * its panel 820 x 640, the size the literal bounds start from. The tests then resize the panel,
 * install and select pages or press things, and read the result back from the panel or the
 * installed page. Button clicks arrive as messages, so the queue is flushed before their effect is
 * read.
 */
#include "tests/options/OptionsTestSupport.h"

using namespace optionstest;

namespace
{
using Rect = juce::Rectangle<int>;

class OptionsPanelLayoutTest : public ::testing::Test
{
protected:
    // Runs after the panel member has been built, so the look is reset first and the panel is then
    // laid out by the resize.
    void SetUp() override
    {
        resetLook();
        panel.setSize (820, 640);
    }

    // Installs before selecting, so the page is there when it is laid out. The reference is taken
    // before the move: moving a unique_ptr hands over ownership but leaves the page at its
    // address. The panel owns it from then on, so the reference must not outlive the panel.
    VocabularyPage& installVocabularyPage (int index = 4)
    {
        auto page = std::make_unique<VocabularyPage> (panel.getContent());
        auto& installed = *page;
        panel.installPage (index, std::move (page));
        panel.selectPage (index);
        return installed;
    }

    OptionsPanel panel;
};
} // namespace

// Done ends 16 px from the right edge and Cancel 10 px before Done, while the other buttons start
// at 148. These must end 10 px before Cancel, with 8 px between them, and shrink in proportion
// when 168 + 108 no longer fits. At 648 Cancel starts at 442, leaving 442 - 10 - 148 - 8 = 276, an
// exact fit. At 647 there are 275: 275 * 168 / 276 rounds down to 167, and the remaining 108 go to
// the second button.
TEST_F (OptionsPanelLayoutTest, TheFooterPlacesItsButtonsFromBothEdges)
{
    struct Row { int width; bool checkShown; Rect check, reveal, cancel, done; };
    // At 300 Cancel starts at 94, left of 148, so the room is negative: both widths stop at 0, and
    // the 8 px gap still puts the second button at 156.
    const Row rows[] {
        { 820, true, { 148, 594, 168, 34 }, { 324, 594, 108, 34 }, { 614, 594, 88, 34 }, { 712, 594, 92, 34 } },
        { 820, false, {}, { 148, 594, 108, 34 }, { 614, 594, 88, 34 }, { 712, 594, 92, 34 } },
        // 136 px left of Cancel: 128 shared as 168 : 108
        { 500, true, { 148, 594, 77, 34 }, { 233, 594, 51, 34 }, { 294, 594, 88, 34 }, { 392, 594, 92, 34 } },
        { 500, false, {}, { 148, 594, 108, 34 }, { 294, 594, 88, 34 }, { 392, 594, 92, 34 } },
        { 648, true, { 148, 594, 168, 34 }, { 324, 594, 108, 34 }, { 442, 594, 88, 34 }, { 540, 594, 92, 34 } },
        { 647, true, { 148, 594, 167, 34 }, { 323, 594, 108, 34 }, { 441, 594, 88, 34 }, { 539, 594, 92, 34 } },
        { 300, true, { 148, 594, 0, 34 }, { 156, 594, 0, 34 }, { 94, 594, 88, 34 }, { 192, 594, 92, 34 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.width) + (row.checkShown ? " with" : " without") + " Check for updates");
        const auto bounds = footerBounds (row.width, 640, row.checkShown);
        // Rows without the button leave its rectangle empty, and that value is not compared.
        if (row.checkShown)
        {
            EXPECT_EQ (bounds.checkForUpdates, row.check);
        }
        EXPECT_EQ (bounds.revealLog, row.reveal);
        EXPECT_EQ (bounds.cancel, row.cancel);
        EXPECT_EQ (bounds.done, row.done);
    }
}

TEST_F (OptionsPanelLayoutTest, TheUpdateStateShowsAndStylesCheckForUpdates)
{
    auto& footer = panel.getFooter();
    EXPECT_FALSE (footer.checkForUpdates.isVisible());
    EXPECT_FALSE (footer.isUpdateSupported());
    EXPECT_EQ (footer.revealLog.getBounds(), Rect (148, 594, 108, 34));

    // The first argument shows the button, the second changes its text. No resize follows, so the
    // state change itself has to move the log button from 148 to 324.
    panel.setUpdateState (true, false);
    EXPECT_TRUE (footer.checkForUpdates.isVisible());
    EXPECT_EQ (footer.checkForUpdates.getButtonText(), "Check for updates");
    EXPECT_EQ (footer.checkForUpdates.getBounds(), Rect (148, 594, 168, 34));
    EXPECT_EQ (footer.revealLog.getBounds(), Rect (324, 594, 108, 34));

    panel.setSize (500, 640);
    EXPECT_EQ (footer.checkForUpdates.getBounds(), Rect (148, 594, 77, 34));
    EXPECT_EQ (footer.revealLog.getBounds(), Rect (233, 594, 51, 34));

    panel.setUpdateState (true, true);
    EXPECT_EQ (footer.checkForUpdates.getButtonText(), "Update available");

    // The panel is still 500 wide here. With one button gone, the 136 px before Cancel hold the
    // log button at its full 108 again.
    panel.setUpdateState (false, false);
    EXPECT_FALSE (footer.checkForUpdates.isVisible());
    EXPECT_EQ (footer.revealLog.getBounds(), Rect (148, 594, 108, 34));
}

TEST_F (OptionsPanelLayoutTest, CheckForUpdatesWaitsForTheEditorsAnswer)
{
    int checks = 0;
    panel.onCheckForUpdates = [&checks] { ++checks; };
    panel.setUpdateState (true, false);
    auto& button = panel.getFooter().checkForUpdates;

    // triggerClick posts the click instead of running it, so without the flush the count would
    // still be 0.
    button.triggerClick();
    flushMessages();
    EXPECT_EQ (checks, 1);
    EXPECT_FALSE (button.isEnabled());
    EXPECT_EQ (button.getButtonText(), "Checking...");

    // The button stays disabled after a click until the reset or a new update state enables it
    // again.
    panel.resetUpdateButton();
    EXPECT_TRUE (button.isEnabled());
    EXPECT_EQ (button.getButtonText(), "Check for updates");

    // an update found meanwhile: the reset reads so
    button.triggerClick();
    flushMessages();
    panel.setUpdateState (true, true);
    EXPECT_TRUE (button.isEnabled());
    EXPECT_EQ (button.getButtonText(), "Update available");
    button.triggerClick();
    flushMessages();
    // The reset takes its text from the last update state, not from what the button read before
    // the click.
    panel.resetUpdateButton();
    EXPECT_EQ (button.getButtonText(), "Update available");
    EXPECT_EQ (checks, 3);
}

// No callback is set here, so the clicks must get through without calling an empty std::function,
// which would throw. The check button still changes its text, and callIfSet gives back an empty
// value for an unset callback.
TEST_F (OptionsPanelLayoutTest, EmptyFooterCallbacksAreSkipped)
{
    panel.setUpdateState (true, false);
    auto& footer = panel.getFooter();
    for (auto* button : { &footer.checkForUpdates, &footer.cancel, &footer.done })
        button->triggerClick();
    flushMessages();
    EXPECT_EQ (footer.checkForUpdates.getButtonText(), "Checking...");
    EXPECT_TRUE (callIfSet (panel.onGrabClip).isEmpty());
}

// The footer takes 58 px, so 640 leaves 582 and a height of 40 leaves 0. The content is 12 px
// narrower than the viewport but at least 320: a width of 820 gives 820 - 208 - 12 = 600, and 400
// would give 180, so 320 holds.
TEST_F (OptionsPanelLayoutTest, TheContentSitsRightOfTheSidebarAboveTheFooter)
{
    struct Row { int width, height; Rect sidebar, viewport; int contentWidth; };
    const Row rows[] {
        { 820, 640, { 0, 0, 208, 582 }, { 208, 0, 612, 582 }, 600 },
        { 1100, 1000, { 0, 0, 208, 942 }, { 208, 0, 892, 942 }, 880 },
        { 540, 640, { 0, 0, 208, 582 }, { 208, 0, 332, 582 }, 320 },
        { 400, 640, { 0, 0, 208, 582 }, { 208, 0, 192, 582 }, 320 },   // laid out at 320, cut off
        { 200, 640, { 0, 0, 200, 582 }, { 200, 0, 0, 582 }, 320 },     // all sidebar
        { 820, 40, { 0, 0, 208, 0 }, { 208, 0, 612, 0 }, 600 },
    };

    panel.installPage (0, std::make_unique<OptionsPage>()); // the frame alone
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.width) + " x " + juce::String (row.height));
        panel.setSize (row.width, row.height);
        EXPECT_EQ (panel.getSidebarArea(), row.sidebar);
        EXPECT_EQ (panel.getViewport().getBounds(), row.viewport);
        EXPECT_EQ (panel.getContent().getWidth(), row.contentWidth);
        // An empty page needs 80 px above the cursor and 24 below it, and the content never gets
        // shorter than the viewport.
        EXPECT_EQ (panel.getContent().getHeight(), juce::jmax (80 + 24, row.viewport.getHeight()));
        EXPECT_EQ (panel.getPageLayout().cursor.getArea(), Rect (28, 80, row.contentWidth - 56, 19896));
        EXPECT_FALSE (panel.getViewport().isHorizontalScrollBarShown());
    }
}

TEST_F (OptionsPanelLayoutTest, EveryPageShowsItsTitleAndSubtitle)
{
    for (const auto& info : optionsPages)
    {
        panel.installPage (info.index, std::make_unique<OptionsPage>()); // the frame alone
        panel.selectPage (info.index);
        EXPECT_EQ (panel.getPageTitle(), info.title);
        EXPECT_EQ (panel.getPageSubtitle(), info.subtitle != nullptr ? juce::String (info.subtitle) : juce::String());
    }
    // Pins one known title, and one page without a subtitle so that the null branch above really
    // runs.
    EXPECT_EQ (optionsPages[4].title, juce::String ("Interface"));
    EXPECT_EQ (optionsPages[9].subtitle, nullptr);
}

TEST_F (OptionsPanelLayoutTest, APageShowsWhatItPlacesAndHidesTheRest)
{
    auto& page = installVocabularyPage();
    EXPECT_TRUE (page.modeLabel.isVisible());
    EXPECT_TRUE (page.modeBox.isVisible());
    EXPECT_TRUE (page.glowSwitch.isVisible());
    EXPECT_FALSE (page.spare.isVisible());
    EXPECT_FALSE (page.modeBox.isScrollWheelEnabled()) << "the wheel scrolls the page";
    EXPECT_EQ (panel.getContent().getHeight(),
               juce::jmax (panel.getPageLayout().cursor.getArea().getY() + 24, panel.getViewport().getHeight()));
    // 700 px more exceed the 582 px viewport, so the height must now follow the cursor alone,
    // without the viewport's minimum.
    page.extraHeight = 700;
    panel.relayoutKeepingScroll();
    EXPECT_EQ (panel.getContent().getHeight(), panel.getPageLayout().cursor.getArea().getY() + 24);
    EXPECT_EQ (panel.getPageLayout().getSections().size(), 2u);

    // No page was installed at 5, yet the controls of page 4 must still be hidden. The panel keeps
    // page 4, so its reference stays usable.
    panel.selectPage (5);
    EXPECT_FALSE (page.modeLabel.isVisible());
    EXPECT_FALSE (page.glowSwitch.isVisible());
}

TEST_F (OptionsPanelLayoutTest, APressOnAToggleRowsTextFlipsItsSwitch)
{
    auto& page = installVocabularyPage();
    auto& content = panel.getContent();
    const auto text = panel.getPageLayout().getToggleAreas().front().bounds;

    // mouseDown is called directly, so no flush is needed. The second press lands 2 px inside the
    // corner, to show that the whole area reacts and not just its middle.
    content.mouseDown (pressAt (content, text.getCentre().toFloat()));
    EXPECT_TRUE (page.glowSwitch.isOn());
    content.mouseDown (pressAt (content, text.getTopLeft().toFloat() + juce::Point<float> (2.0f, 2.0f)));
    EXPECT_FALSE (page.glowSwitch.isOn());
    EXPECT_EQ (page.glowChanges, (std::vector<bool> { true, false }));
    EXPECT_EQ (page.pagePresses, 0);

    // A disabled switch still uses up the press: it neither flips nor passes the press on to the
    // page.
    page.glowSwitch.setEnabled (false);
    content.mouseDown (pressAt (content, text.getCentre().toFloat()));
    EXPECT_FALSE (page.glowSwitch.isOn()) << "a disabled switch stays";
    EXPECT_EQ (page.pagePresses, 0);

    // y = 30 lies in the title area, above the 80 where the rows begin.
    content.mouseDown (pressAt (content, { 40.0f, 30.0f }));
    EXPECT_EQ (page.pagePresses, 1) << "other presses go to the page";
}

TEST_F (OptionsPanelLayoutTest, RelayingOutKeepsTheScrollAndSelectingAPageGoesToItsTop)
{
    panel.setSize (820, 300);
    installVocabularyPage();
    auto& viewport = panel.getViewport();
    // A viewport limits its position to the content's height, so 100 can be reached only if the
    // content is at least that much taller.
    ASSERT_GT (panel.getContent().getHeight(), viewport.getHeight() + 100);

    viewport.setViewPosition (0, 100);
    panel.relayoutKeepingScroll();
    EXPECT_EQ (viewport.getViewPositionY(), 100);

    panel.sendLookAndFeelChange();
    EXPECT_EQ (viewport.getViewPositionY(), 100);

    // Page 4 is already the current page, and selecting it again must still scroll to the top.
    panel.selectPage (4);
    EXPECT_EQ (viewport.getViewPositionY(), 0);
}
