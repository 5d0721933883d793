/*
 * Drives an edit bar that sits in no window, so its fields have no keyboard focus. The fixture
 * builds the bar, lets partsOf find its controls among the children, and hangs a Recorder on its
 * callbacks. A test then works a control directly, through onClick, setValue or keyPressed, and
 * compares the text from Recorder::take with the expected call. Arrow keys and buttons answer at
 * once, while Return and Escape answer by message and have to be awaited. The closing tests cover
 * ratio matching, the ratio menu, relayout and the button fill.
 */
#include "canvas/editing/RatioPresets.h"
#include "tests/AwaitMessages.h"
#include "tests/canvas/editing/EditBarTestSupport.h"

#include <gtest/gtest.h>

using namespace editbartest;

namespace
{
class EditBarTest : public ::testing::Test
{
protected:
    // The body runs after the recorder is attached, so a callback made by this setup would show up
    // in a test's first take(). The size 1100x740 is the baseline that tests fall back to when a
    // field is cleared or Escape is pressed.
    EditBarTest()
    {
        bar.setBounds (0, 0, 1100, 44);
        bar.setShownSize (1100, 740);
    }

    /** A key in a field; Return and Escape reach the bar as messages, which are awaited. */
    void press (EditBar::NumberField& field, const juce::KeyPress& key, int callsExpected = 1)
    {
        // The wait counts what the recorder holds in total, not what this key added. Callers empty
        // it with take() beforehand, or pass a count that includes calls already on their way.
        // Surplus calls pass here and show only in the later comparison.
        field.keyPressed (key);
        EXPECT_TRUE (testsupport::await ([&] { return recorder.calls.size() >= callsExpected; }));
    }

    // The declaration order matters. The look installs the default look-and-feel before the bar is
    // built, and the parts and the recorder both need a finished bar. Destruction runs backwards,
    // so the bar is gone before the look-and-feel it draws with.
    Look look;
    EditBar bar;
    Parts parts = partsOf (bar);
    Recorder recorder { bar };
};

const juce::KeyPress returnKey (juce::KeyPress::returnKey);
const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);
const juce::KeyPress upKey (juce::KeyPress::upKey);
const juce::KeyPress downKey (juce::KeyPress::downKey);
// The last argument is the character the key types; 0 stands for none, as an arrow produces no
// text.
const juce::KeyPress shiftUp (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0);
const juce::KeyPress shiftDown (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0);
} // namespace

TEST_F (EditBarTest, HasEveryControlInBarOrder)
{
    // Asserted rather than expected, because the lines below index into the tools.
    ASSERT_EQ (parts.tools.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (parts.tools[(size_t) i]->getIconNumber(), i);
    // One pointer per group is enough. assignInOrder fills a group only when the number found
    // equals the number of places, so a missing or extra button, label or field leaves its whole
    // group null. The slider is checked by itself.
    ASSERT_NE (parts.ratio, nullptr);
    ASSERT_NE (parts.times, nullptr);
    ASSERT_NE (parts.height, nullptr);
    ASSERT_NE (parts.grid, nullptr);

    EXPECT_EQ (parts.tidyUp->getButtonText(), "TIDY UP");
    EXPECT_EQ (parts.snap->getButtonText(), "SNAP");
    EXPECT_EQ (parts.addWidget->getButtonText(), "ADD WIDGET");
    EXPECT_EQ (parts.ratio->getButtonText(), "Free");
    const juce::StringArray labelTexts { parts.arrangeLabel->getText(), parts.gridLabel->getText(), parts.gridValue->getText(),
                                         parts.ratioLabel->getText(), parts.sizeLabel->getText(), parts.times->getText() };
    // The last label is not plain ASCII, so the expected text has to be built through fromUTF8
    // instead of from a bare literal.
    EXPECT_EQ (labelTexts.joinIntoString ("|"), juce::String::fromUTF8 ("ARRANGE|GRID|24px|RATIO|SIZE|\xc3\x97"));
    EXPECT_EQ (parts.grid->getMinimum(), 8.0);
    EXPECT_EQ (parts.grid->getMaximum(), 48.0);
    EXPECT_EQ (parts.grid->getInterval(), 1.0);
    EXPECT_EQ (parts.grid->getValue(), 24.0);
    EXPECT_EQ (parts.tools[3]->getTooltip(), "Distribute horizontally");
    EXPECT_TRUE (parts.width->getTooltip().startsWith ("Window size, including the title bar"));
    EXPECT_EQ (parts.width->getText(), "1100");
    EXPECT_EQ (parts.height->getText(), "740");
    EXPECT_EQ (recorder.take(), "");
}

TEST_F (EditBarTest, EveryControlEndsInItsCallback)
{
    struct Case { std::function<void()> use; const char* expected; };
    // The cases share one bar and depend on their order. Snap starts on, so the first click
    // reports off and the second on. The slider clamps 100 to its maximum of 48, and that value is
    // what the label check after the loop expects.
    const Case cases[] = {
        { [&] { parts.tools[0]->onClick(); }, "align 0" },
        { [&] { parts.tools[1]->onClick(); }, "align 1" },
        { [&] { parts.tools[2]->onClick(); }, "align 2" },
        { [&] { parts.tools[3]->onClick(); }, "distribute 0" },
        { [&] { parts.tools[4]->onClick(); }, "distribute 1" },
        { [&] { parts.tidyUp->onClick(); }, "tidyUp" },
        { [&] { parts.snap->onClick(); }, "snap off" },
        { [&] { parts.snap->onClick(); }, "snap on" },
        { [&] { parts.grid->setValue (31.0, juce::sendNotificationSync); }, "grid 31" },
        { [&] { parts.grid->setValue (100.0, juce::sendNotificationSync); }, "grid 48" },
        { [&] { parts.addWidget->onClick(); }, "addWidget" },
    };
    for (const auto& c : cases)
    {
        c.use();
        EXPECT_EQ (recorder.take(), c.expected);
    }
    EXPECT_EQ (parts.gridValue->getText(), "48px");

    // Nothing assigned: nothing is called and nothing breaks.
    EditBar quiet;
    // This bar has no Recorder, so its own callbacks are empty, while the onClick handlers used
    // here were set by the bar itself. Calling an empty std::function would throw.
    auto quietParts = partsOf (quiet);
    for (auto* tool : quietParts.tools)
        tool->onClick();
    for (auto* button : { quietParts.tidyUp, quietParts.snap, quietParts.addWidget })
        button->onClick();
    // The label beside the slider has to follow the value even when no one listens for the grid.
    quietParts.grid->setValue (12.0, juce::sendNotificationSync);
    EXPECT_EQ (quietParts.gridValue->getText(), "12px");
}

TEST_F (EditBarTest, CommittingASizeClampsItAndMakesTheOtherSideFollowTheRatio)
{
    // The shown size is what the bar was last told, and the two texts are what the fields hold
    // when Return is pressed in the field picked by widthEdited. The ratio is width divided by
    // height, with 0 for no lock.
    struct Case
    {
        const char* what;
        double ratio;
        std::array<int, 4> limits;
        int shownW, shownH;
        const char *widthText, *heightText;
        bool widthEdited;
        const char* expected;
    };
    // Minimum width, minimum height, maximum width, maximum height, in the argument order of
    // setSizeLimits.
    constexpr std::array<int, 4> defaults { 200, 200, 4096, 4096 };
    constexpr std::array<int, 4> editor { 460, 300, 1920, 1080 };
    // The edited side is clamped first and the other follows. If the follower hits a limit, the
    // edited side is worked out again from it: height 4000 at 16:9 asks for width 7111, which
    // becomes 4096, and the height drops to 2304. The limits have the last word: width 460 asks
    // for height 258.75, gets 300, and the ratio is given up. Halves go to the even number, so 202
    // / 0.8 = 252.5 gives 252 and 206 / 0.8 = 257.5 gives 258.
    const Case cases[] = {
        { "16:9, a height the width cannot follow", 16.0 / 9.0, defaults, 1100, 619, "1100", "4000", false, "4096x2304" },
        { "no ratio, a width under the minimum", 0.0, defaults, 1100, 740, "50", "740", true, "200x740" },
        { "a cleared width keeps the shown one", 0.0, defaults, 1100, 740, "", "740", true, "1100x740" },
        { "a cleared height keeps the shown one", 16.0 / 9.0, defaults, 1280, 720, "1280", "", false, "1280x720" },
        { "zero is no size", 0.0, defaults, 1100, 740, "0", "740", true, "1100x740" },
        { "16:9 follows the width", 16.0 / 9.0, defaults, 1100, 619, "1920", "619", true, "1920x1080" },
        { "4:3 follows the height", 4.0 / 3.0, defaults, 1100, 825, "1100", "600", false, "800x600" },
        { "9:16 follows the width", 0.5625, defaults, 400, 711, "1080", "711", true, "1080x1920" },
        { "a half rounds to even, down", 0.8, defaults, 400, 500, "202", "500", true, "202x252" },
        { "a half rounds to even, up", 0.8, defaults, 400, 500, "206", "500", true, "206x258" },
        { "1:1 under the editor's maximum height", 1.0, editor, 800, 800, "1500", "800", true, "1080x1080" },
        { "the limits win over the ratio", 16.0 / 9.0, editor, 800, 450, "460", "450", true, "460x300" },
        { "a wild ratio stays inside the limits", 1.0e-7, defaults, 800, 600, "1000", "600", true, "200x4096" },
        { "a wild ratio the other way", 1.0e7, defaults, 800, 600, "800", "1000", false, "4096x200" },
        { "no ratio, the other side is clamped too", 0.0, defaults, 1100, 740, "800", "99999", true, "800x4096" },
        { "a height over the maximum", 0.0, defaults, 1100, 740, "1100", "5000", false, "1100x4096" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        bar.setLockedRatio (c.ratio);
        bar.setSizeLimits (c.limits[0], c.limits[1], c.limits[2], c.limits[3]);
        // This comes before the texts are set, since a changed shown size rewrites both fields and
        // would wipe them out.
        bar.setShownSize (c.shownW, c.shownH);
        parts.width->setText (c.widthText, false);
        parts.height->setText (c.heightText, false);
        // Empties the record so that press() waits for this case's commit and is not satisfied by
        // an older call.
        recorder.take();

        press (*(c.widthEdited ? parts.width : parts.height), returnKey);
        // Exactly one call is expected. In a window the field would also lose the focus after
        // Return and commit the same size a second time.
        EXPECT_EQ (recorder.take(), juce::String ("size ") + c.expected);
        // The fields show the corrected size straight after the commit, without waiting for a new
        // setShownSize.
        EXPECT_EQ (parts.width->getText() + "x" + parts.height->getText(), c.expected);
    }
}

TEST_F (EditBarTest, SizeLimitsKeepAMinimumOfOneAndNoMaximumBelowIt)
{
    struct Case { std::array<int, 4> limits; const char *widthText, *heightText; const char* expected; };
    // Minimums below 1 are raised to 1, and a maximum below its minimum is raised to that minimum.
    // With a minimum width of 300 and a maximum of 100, 300 is the one width left, so both 50 and
    // 5000 end there.
    const Case cases[] = {
        { { 0, -5, 0, 0 }, "500", "500", "1x1" },
        { { 1, 1, 100, 100 }, "1", "1", "1x1" },
        { { 300, 200, 100, 4096 }, "50", "700", "300x700" },
        { { 300, 200, 100, 4096 }, "5000", "700", "300x700" },
        { { 2, 2, 4096, 4096 }, "1", "1", "2x2" },
    };
    for (const auto& c : cases)
    {
        bar.setSizeLimits (c.limits[0], c.limits[1], c.limits[2], c.limits[3]);
        parts.width->setText (c.widthText, false);
        parts.height->setText (c.heightText, false);
        parts.width->keyPressed (returnKey);
        // Both Return keys are answered by message, so two calls are awaited before the texts are
        // read.
        press (*parts.height, returnKey, 2);
        // Without this the next round would find two calls already recorded and read the fields
        // before its own commits had run.
        recorder.take();
        EXPECT_EQ (parts.width->getText() + "x" + parts.height->getText(), c.expected)
            << c.limits[0] << " " << c.limits[1] << " " << c.limits[2] << " " << c.limits[3];
    }
}

TEST_F (EditBarTest, UpAndDownNudgeAFieldAndCommitAtOnce)
{
    struct Case { const char* what; double ratio; bool width; const char* text; juce::KeyPress key; const char* expected; };
    // An arrow steps by 1, with shift by 10, and the result stops at 0. So 5 less 10 gives 0,
    // which is no size, and the shown 1100 is committed. No limits are set here, so 4097 meets the
    // bar's own maximum of 4096. At 16:9 a height of 741 gives 1317.33, rounded to 1317.
    const Case cases[] = {
        { "up", 0.0, true, "1100", upKey, "size 1101x740" },
        { "shift+up", 0.0, true, "1100", shiftUp, "size 1110x740" },
        { "down", 0.0, true, "1100", downKey, "size 1099x740" },
        { "shift+down", 0.0, true, "1100", shiftDown, "size 1090x740" },
        { "down on an empty field writes 0: the shown width", 0.0, true, "", downKey, "size 1100x740" },
        { "never below 0", 0.0, true, "5", shiftDown, "size 1100x740" },
        { "past the maximum", 0.0, true, "4096", upKey, "size 4096x740" },
        { "the height with 16:9", 16.0 / 9.0, false, "740", upKey, "size 1317x741" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        bar.setLockedRatio (c.ratio);
        // An unchanged size is ignored, so a different one goes first. The second call then really
        // rewrites both fields and removes what the previous case committed.
        bar.setShownSize (1, 1);
        bar.setShownSize (1100, 740);
        auto* field = c.width ? parts.width : parts.height;
        field->setText (c.text, false);
        recorder.take();
        // True means the key was used up. The commit happens inside this call, so nothing is
        // awaited.
        EXPECT_TRUE (field->keyPressed (c.key));
        EXPECT_EQ (recorder.take(), c.expected);
    }

    // A field without a nudge leaves the arrows to the text editor.
    EditBar::NumberField plain;
    plain.setText ("12", false);
    plain.keyPressed (upKey);
    EXPECT_EQ (plain.getText(), "12");
}

TEST_F (EditBarTest, FieldsTakeFiveDigitsAtMost)
{
    parts.width->setText ({}, false);
    // Inserted text passes the input filter, which setText bypasses. The letter is dropped and the
    // remaining 123456 is cut to five digits. The field is emptied first because existing digits
    // count towards the limit.
    parts.width->insertTextAtCaret ("12a3456");
    EXPECT_EQ (parts.width->getText(), "12345");
    parts.height->setText ({}, false);
    parts.height->insertTextAtCaret ("-7.5");
    EXPECT_EQ (parts.height->getText(), "75");
}

TEST_F (EditBarTest, EscapeRestoresTheShownSize)
{
    parts.width->setText ("1234", false);
    parts.height->setText ("99", false);
    parts.width->keyPressed (escapeKey);
    // Waits for the texts themselves, as Escape records no call here that press() could wait for.
    EXPECT_TRUE (testsupport::await ([&] { return parts.width->getText() + "x" + parts.height->getText() == "1100x740"; }));
    EXPECT_EQ (recorder.take(), ""); // nothing had the focus: nothing to commit
}

TEST_F (EditBarTest, AnIncomingSizeRewritesTheFieldsOnlyWhenItChanged)
{
    parts.width->setText ("999", false);
    bar.setShownSize (1100, 740); // the same: nothing is rewritten
    EXPECT_EQ (parts.width->getText(), "999");
    // A real change replaces even the typed 999, because the field does not have the keyboard
    // focus.
    bar.setShownSize (1280, 720);
    EXPECT_EQ (parts.width->getText() + "x" + parts.height->getText(), "1280x720");
    EXPECT_EQ (recorder.take(), "");
}

TEST_F (EditBarTest, TheRatioButtonNamesTheLockedPresetOrFree)
{
    struct Case { double ratio; const char* label; };
    const Case cases[] = {
        { 16.0 / 9.0, "16:9" },      { 1920.0 / 1080.0, "16:9" }, { 1280.0 / 720.0, "16:9" }, { 3840.0 / 2160.0, "16:9" },
        { 4.0 / 3.0, "4:3" },        { 1024.0 / 768.0, "4:3" },   { 800.0 / 600.0, "4:3" },   { 1.5, "Free" },
        { 1080.0 / 1920.0, "9:16" }, { 1.0, "1:1" },              { 0.8, "4:5" },             { 1080.0 / 1350.0, "4:5" },
        { 0.0, "Free" },             { 1.7777, "Free" },          { -16.0 / 9.0, "Free" },
    };
    for (const auto& c : cases)
    {
        bar.setLockedRatio (c.ratio);
        EXPECT_EQ (parts.ratio->getButtonText(), c.label) << c.ratio;

        juce::StringArray ticked;
        const auto menu = EditBar::makeRatioMenu (c.ratio);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().isTicked)
                ticked.add (it.getItem().text);
        // A tick on Free needs a ratio of exactly 0. A ratio such as 1.5 also puts "Free" on the
        // button, but ticks nothing in the menu.
        EXPECT_EQ (ticked.joinIntoString ("|"), juce::String (c.label) == "Free" && c.ratio != 0.0 ? "" : c.label) << c.ratio;
    }
    EXPECT_EQ (recorder.take(), "");
}

TEST (RatioPresets, MatchWithinRoundingOfTheLargerMagnitude)
{
    const auto sixteenNinths = 16.0 / 9.0;
    struct Case { double a, b; bool match; };
    // Next to 16/9 one step of a double is about 2.2e-16, so nextafter still matches while 1.0e-12
    // is thousands of steps away. At zero a relative tolerance shrinks to nothing, so the smallest
    // normal double serves as the floor.
    const Case cases[] = {
        { sixteenNinths, std::nextafter (sixteenNinths, 2.0), true },
        { sixteenNinths, sixteenNinths + 1.0e-12, false },
        { 0.0, 0.0, true },
        { 0.0, std::numeric_limits<double>::min(), true },                // at most, not under
        { 0.0, 1.0e-300, false },
        { -sixteenNinths, std::nextafter (-sixteenNinths, -2.0), true }, // JUCE 7's approximatelyEqual says no
        { 4.0 / 3.0, 1024.0 / 768.0, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ratiosMatch (c.a, c.b), c.match) << c.a << " " << c.b;
}

TEST_F (EditBarTest, TheRatioMenuListsEveryPresetWithASeparatorAfterFree)
{
    juce::StringArray items;
    const auto menu = EditBar::makeRatioMenu (0.0);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.add (item.isSeparator ? "-" : juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " disabled"));
    }
    // The separator uses up no ID. The IDs start at 1 because a JUCE popup menu returns 0 when it
    // is dismissed.
    EXPECT_EQ (items.joinIntoString ("|"), "1 Free|-|2 16:9|3 9:16|4 1:1|5 4:5|6 4:3");
}

TEST_F (EditBarTest, UnchangedLayoutFlagsDoNotLayTheBarOutAgain)
{
    const auto laidOut = parts.tidyUp->getBounds();
    // Bounds that no layout would produce: if they survive the next call, the bar was not laid out
    // again. The flags passed there equal the ones the bar starts with.
    parts.tidyUp->setBounds (1, 2, 3, 4);
    bar.setLayoutFlags (true, true, true, true);
    EXPECT_EQ (parts.tidyUp->getBounds(), juce::Rectangle<int> (1, 2, 3, 4));

    bar.setLayoutFlags (false, false, false, true);
    EXPECT_FALSE (parts.arrangeLabel->isVisible());
    EXPECT_FALSE (parts.gridLabel->isVisible());
    EXPECT_FALSE (parts.grid->isVisible());
    EXPECT_FALSE (parts.gridValue->isVisible());
    EXPECT_LT (parts.tidyUp->getWidth(), laidOut.getWidth()); // the icon alone
    EXPECT_EQ (parts.tidyUp->getWidth(), parts.tidyUp->getIdealWidth());

    bar.setLayoutFlags (true, true, true, true);
    // Going back to the first flags gives the first bounds exactly, so the layout keeps no trace
    // of the narrower state.
    EXPECT_EQ (parts.tidyUp->getBounds(), laidOut);
    EXPECT_TRUE (parts.grid->isVisible());
}

TEST_F (EditBarTest, TheAddWidgetButtonShowsWhetherThePaletteIsOpen)
{
    // Samples one pixel near the left edge at half height, to read the button's background and not
    // its text.
    const auto fill = [&] { return canvastest::paintComponent (*parts.addWidget).getPixelAt (3, parts.addWidget->getHeight() / 2); };
    const auto closed = fill();
    bar.setAddWidgetActive (true);
    EXPECT_TRUE (canvastest::coloursNear (fill(), theme().accent, 2)) << "open";
    bar.setAddWidgetActive (false);
    EXPECT_EQ (fill(), closed);
}
