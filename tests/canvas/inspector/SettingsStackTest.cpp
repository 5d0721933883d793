/*
 * Exercises the settings stack: how rows add up to a height, how links and visibility show or hide
 * them, where their parts are placed and painted, and when callbacks run. The tests build a stack,
 * address rows by the index each add call returns, then drive the real switch, combo box or slider
 * and compare the stack's state with fixed numbers. Those numbers rest on 30 px for a section and
 * 40 px for another row, with hidden rows taking none. The last tests cover the backdrop rows and
 * how their flags are stored in XML.
 */
#include "canvas/inspector/SettingsStack.h"
#include "canvas/kit/controls/ToggleSwitch.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Shared base of the stack tests. The three accessors fetch a row's control as its concrete type,
// so the index must belong to a row of that kind: the cast gives null for another one and is
// dereferenced at once.
class SettingsStackTest : public ::testing::Test
{
protected:
    // Runs before each test, since the theme is shared by the whole program and one test below
    // switches it to light.
    void SetUp() override { canvastest::resetLook(); }

    static ToggleSwitch& switchOf (SettingsStack& stack, int row) { return *dynamic_cast<ToggleSwitch*> (stack.getRow (row).control); }
    static juce::ComboBox& boxOf (SettingsStack& stack, int row) { return *dynamic_cast<juce::ComboBox*> (stack.getRow (row).control); }
    static juce::Slider& sliderOf (SettingsStack& stack, int row) { return *dynamic_cast<juce::Slider*> (stack.getRow (row).control); }

    // Builds a single-click event by hand so that a drag needs no real mouse. The position and the
    // press point are both in the component's own coordinates, and a drag must pass the same press
    // point in every event.
    static juce::MouseEvent mouseAt (juce::Component& component, float x, float y, juce::ModifierKeys mods, juce::Point<float> down)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, now, down, now, 1, false };
    }
};

// Keeps live changes and commits apart, because a drag should give many of the first and one of
// the second. Assigning an empty recorder starts a new count.
struct SliderRecorder
{
    std::vector<double> changes;
    int commits = 0;
};
} // namespace

// Heights follow from 30 px per section and 40 px per other shown row: a section with a choice, a
// switch and a slider gives 30 + 3 * 40 = 150. A stack that was never given a width takes 220.
TEST_F (SettingsStackTest, HeightIsTheSumOfTheShownRowsAndWidthAtLeast220)
{
    struct Case { const char* name; int width; std::function<void (SettingsStack&)> build; int expectedWidth, expectedHeight; };
    const Case cases[] = {
        { "empty", 0, [] (SettingsStack&) {}, 220, 0 },
        { "section and three rows", 0, [] (SettingsStack& s)
          {
              s.addSection ("Display");
              s.addChoice ("Mode", { "A", "B" }, 0, [] (int) {});
              s.addToggle ("Show", true, {});
              s.addSlider ("Size", 0.0, 1.0, 0.1, 0.5, {});
          }, 220, 150 },
        { "wider stacks keep their width", 360, [] (SettingsStack& s) { s.addSection ("A"); s.addSection ("B"); }, 360, 60 },
        { "a row linked to a switch that is off", 0, [] (SettingsStack& s)
          {
              // The switch is off, so the linked slider adds nothing and only the switch's own 40
              // px remain.
              const int toggle = s.addToggle ("Show", false, {});
              s.linkRow (s.addSlider ("Size", 0.0, 1.0, 0.1, 0.5, {}), toggle);
          }, 220, 40 },
        { "a row linked to a choice counts", 0, [] (SettingsStack& s)
          {
              // Only a switch can hide its linked rows. A choice has no off state, so both rows
              // count: 2 * 40 = 80.
              const int choice = s.addChoice ("Mode", { "A" }, 0, [] (int) {});
              s.linkRow (s.addToggle ("Show", false, {}), choice);
          }, 220, 80 },
        { "a hidden section and its row", 0, [] (SettingsStack& s)
          {
              // Hiding a section does not hide the rows after it, so the choice is hidden
              // separately. What is left is the Fade row with 40 px.
              s.setRowVisible (s.addSection ("Range"), false);
              s.setRowVisible (s.addChoice ("Keys", { "25" }, 0, [] (int) {}), false);
              s.addToggle ("Fade", true, {});
          }, 220, 40 },
    };

    for (const auto& c : cases)
    {
        auto stack = makeSettingsStack();
        // A width of 0 in the table means that no size is set, which leaves the stack to pick its
        // own width. The size is set before the rows are added, so adding rows has to preserve it.
        if (c.width > 0)
            stack->setSize (c.width, 0);
        c.build (*stack);
        EXPECT_EQ (stack->getWidth(), c.expectedWidth) << c.name;
        EXPECT_EQ (stack->getHeight(), c.expectedHeight) << c.name;
    }
}

// One flip has to do three things: call the row's own callback, show or hide the linked row with
// its label, and report the new height once.
TEST_F (SettingsStackTest, FlippingAControllingSwitchShowsItsRowsAndReportsOnce)
{
    auto stack = makeSettingsStack();
    std::vector<bool> flips;
    const int toggle = stack->addToggle ("Show note names", false, [&] (bool on) { flips.push_back (on); });
    const int linked = stack->addChoice ("Position", { "Above", "On keys" }, 0, [] (int) {});
    stack->linkRow (linked, toggle);

    int reports = 0;
    // Attached only after the rows and the link exist, so the layout work of building the stack is
    // not counted.
    stack->onHeightChanged = [&] { ++reports; };
    EXPECT_EQ (stack->getHeight(), 40);
    EXPECT_FALSE (stack->getRow (linked).label->isVisible());
    EXPECT_FALSE (stack->getRow (linked).control->isVisible());

    // The second argument asks the switch to notify, as a click would. The height grows from 40 to
    // 80 because the linked choice appears.
    switchOf (*stack, toggle).setOn (true, true);
    EXPECT_EQ (stack->getHeight(), 80);
    EXPECT_EQ (reports, 1);
    EXPECT_TRUE (stack->getRow (linked).control->isVisible());
    EXPECT_TRUE (stack->getRow (linked).label->isVisible());

    switchOf (*stack, toggle).setOn (false, true);
    EXPECT_EQ (stack->getHeight(), 40);
    EXPECT_EQ (reports, 2);
    EXPECT_EQ (flips, (std::vector<bool> { true, false }));
}

// Counterpart of the test above: with no row linked to the switch, flipping it leaves the height
// alone, so nothing may be reported.
TEST_F (SettingsStackTest, ASwitchThatControlsNothingDoesNotRelayout)
{
    auto stack = makeSettingsStack();
    const int toggle = stack->addToggle ("Fade", false, {});
    int reports = 0;
    stack->onHeightChanged = [&] { ++reports; };
    switchOf (*stack, toggle).setOn (true, true);
    EXPECT_EQ (reports, 0);
}

// A row is shown only if the whole chain of switches above it is on. In the case false, true the
// second switch is on but hidden itself, so the third row stays hidden too and the height is 40.
TEST_F (SettingsStackTest, AChainOfLinksHidesEveryRowBelowASwitchThatIsOff)
{
    struct Case { bool first, second; bool secondShown, thirdShown; int height; };
    for (const auto& c : { Case { false, false, false, false, 40 }, Case { false, true, false, false, 40 },
                           Case { true, false, true, false, 80 }, Case { true, true, true, true, 120 } })
    {
        auto stack = makeSettingsStack();
        const int first = stack->addToggle ("First", c.first, {});
        const int second = stack->addToggle ("Second", c.second, {});
        const int third = stack->addSlider ("Third", 0.0, 1.0, 0.1, 0.5, {});
        stack->linkRow (second, first);
        stack->linkRow (third, second);

        const auto row = ::testing::Message() << "first " << c.first << ", second " << c.second;
        EXPECT_EQ (stack->isRowShown (second), c.secondShown) << row;
        EXPECT_EQ (stack->isRowShown (third), c.thirdShown) << row;
        EXPECT_EQ (stack->getHeight(), c.height) << row;
        // Checks the control as well as the stack's answer, so the two cannot drift apart.
        EXPECT_EQ (stack->getRow (third).control->isVisible(), c.thirdShown) << row;
    }
}

// A refused link must leave no trace: the row keeps its old link and the would-be controlling row
// is not marked as controlling others.
TEST_F (SettingsStackTest, LinksOutOfRangeOrInACircleAreRefused)
{
    auto stack = makeSettingsStack();
    const int a = stack->addToggle ("A", false, {});
    const int b = stack->addToggle ("B", false, {});
    stack->linkRow (b, a);

    // With b already linked to a, linking a to b would close a circle, and a to itself is the
    // shortest circle. The other pairs use a negative row, the index just past the two rows, and a
    // row far outside.
    for (const auto& [row, controlling] : { std::pair { a, b }, std::pair { a, a }, std::pair { -1, a }, std::pair { a, 2 },
                                            std::pair { 5, 0 } })
    {
        stack->linkRow (row, controlling);
        EXPECT_EQ (stack->getRow (a).linkedTo, -1) << row << " -> " << controlling;
    }
    // The valid link made first survives the refused ones. Row b is hidden because a is off, while
    // a, linked to nothing, stays shown.
    EXPECT_EQ (stack->getRow (b).linkedTo, a);
    EXPECT_TRUE (stack->getRow (a).controlsOthers);
    EXPECT_FALSE (stack->getRow (b).controlsOthers);
    EXPECT_FALSE (stack->isRowShown (b));
    EXPECT_TRUE (stack->isRowShown (a));
}

// An item's id is its place in the list plus one, since a combo box uses id 0 for no selection.
// Empty texts are left out of the box but still use up their place, so callbacks and queries keep
// the caller's numbering.
TEST_F (SettingsStackTest, ChoiceItemsAreNumberedByTheirPlaceEvenAroundAnEmptyText)
{
    auto stack = makeSettingsStack();
    std::vector<int> picks;
    const int row = stack->addChoice ("Mode", { "A", "", "C" }, 2, [&] (int index) { picks.push_back (index); });
    auto& box = boxOf (*stack, row);

    EXPECT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getText(), "C");
    // C is the second item in the box but has place 2 in the list, hence id 3.
    EXPECT_EQ (box.getItemId (1), 3);
    EXPECT_EQ (stack->getChoiceIndex (row), 2);
    EXPECT_TRUE (picks.empty()) << "setting the selection up does not call back";

    // Id 1 stands for place 0, which is what the callback receives.
    box.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (picks, std::vector<int> { 0 });
    EXPECT_EQ (stack->getChoiceIndex (row), 0);

    // Now the gap comes first: Y is the box's first item, yet its id is 2 because its place is 1.
    stack->setChoiceItems (row, { "", "Y", "Z" }, 2);
    EXPECT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getText(), "Z");
    EXPECT_EQ (box.getItemId (0), 2);
    EXPECT_EQ (picks.size(), 1u) << "refilling does not call back";

    stack->setChoiceItems (row, { "P", "Q" }, 7);
    EXPECT_EQ (stack->getChoiceIndex (row), -1) << "a selection outside the list selects nothing";
}

// Asking a row that is no choice gives -1, and refilling it does nothing. Index 2 is the first one
// past the two rows.
TEST_F (SettingsStackTest, ChoiceQueriesAndRefillsIgnoreRowsThatAreNotChoices)
{
    auto stack = makeSettingsStack();
    const int section = stack->addSection ("Look");
    const int toggle = stack->addToggle ("Fade", true, {});
    for (const int row : { section, toggle, -1, 2, 99 })
    {
        EXPECT_EQ (stack->getChoiceIndex (row), -1) << row;
        stack->setChoiceItems (row, { "A" }, 0);
    }
    EXPECT_TRUE (switchOf (*stack, toggle).isOn());
}

// While the mouse is held, each new value goes to the change callback and the read-out; the commit
// callback waits for the release.
TEST_F (SettingsStackTest, ASliderDragChangesLiveAndCommitsOnceAtTheEnd)
{
    auto stack = makeSettingsStack();
    SliderRecorder recorder;
    const int row = stack->addSlider ("Size", 0.0, 1.0, 0.1, 0.0, [&] (double v) { recorder.changes.push_back (v); },
                                      [&] { ++recorder.commits; }, [] (double v) { return juce::String (v, 1); });
    // At 300 px a slider with a read-out is 142 px wide, so the loop below makes 14 moves, from x
    // = 10 to x = 140.
    stack->setSize (300, stack->getHeight());
    stack->relayout();
    auto& slider = sliderOf (*stack, row);
    auto& readout = *stack->getRow (row).valueLabel;
    EXPECT_EQ (readout.getText(), "0.0");

    // A drag across the whole slider: without modifiers the thumb follows the mouse.
    const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // Starts at the left end, where the thumb sits for the value 0, and at half of the slider's 30
    // px height.
    const juce::Point<float> start (1.0f, 15.0f);
    slider.mouseDown (mouseAt (slider, start.x, start.y, mods, start));
    for (float x = 10.0f; x <= (float) slider.getWidth(); x += 10.0f)
        slider.mouseDrag (mouseAt (slider, x, 15.0f, mods, start));
    EXPECT_EQ (recorder.commits, 0) << "nothing is committed while the mouse holds the slider";
    slider.mouseUp (mouseAt (slider, (float) slider.getWidth(), 15.0f, mods, start));

    EXPECT_GE (recorder.changes.size(), 5u) << "one change per step";
    EXPECT_DOUBLE_EQ (recorder.changes.back(), 1.0);
    EXPECT_EQ (recorder.commits, 1);
    EXPECT_EQ (readout.getText(), "1.0");

    // Cleared so that the key press is counted alone. One left arrow moves a single step, from 1.0
    // to 0.9, and commits at once, as there is no release to wait for.
    recorder = {};
    EXPECT_TRUE (slider.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (recorder.changes, std::vector<double> { 0.9 });
    EXPECT_EQ (recorder.commits, 1);
    EXPECT_EQ (readout.getText(), "0.9");
}

// Setting the start value is silent; only later changes reach the callback.
TEST_F (SettingsStackTest, SliderStartsAtItsValueWithoutCallingAnyoneAndToleratesEmptyFunctions)
{
    auto stack = makeSettingsStack();
    SliderRecorder recorder;
    const int row = stack->addSlider ("Corners", 0.0, 1.0, 0.02, 0.5, [&] (double v) { recorder.changes.push_back (v); }, {});
    EXPECT_EQ (stack->getRow (row).valueLabel, nullptr) << "no read-out without a text function";
    EXPECT_DOUBLE_EQ (sliderOf (*stack, row).getValue(), 0.5);
    EXPECT_TRUE (recorder.changes.empty());

    // All three functions are empty here, so the change that follows must pass without calling any
    // of them.
    const int bare = stack->addSlider ("Bare", 0.0, 10.0, 1.0, 3.0, {}, {}, {});
    sliderOf (*stack, bare).setValue (4.0, juce::sendNotificationSync);
    sliderOf (*stack, row).setValue (0.8, juce::sendNotificationSync);
    EXPECT_EQ (recorder.changes, std::vector<double> { 0.8 });
}

// Rows start 40 px apart and their labels are 34 px high. Labels take the left 112 px and the
// control gets the rest, 300 - 112 = 188. A read-out takes 38 px with 4 px on either side, which
// leaves the slider 300 - 112 - 46 = 142.
TEST_F (SettingsStackTest, RowsOn300PxFollowTheColumnRules)
{
    auto stack = makeSettingsStack();
    stack->setSize (300, 0);
    const int plain = stack->addSlider ("Plain", 0.0, 1.0, 0.1, 0.5, {});
    const int withReadout = stack->addSlider ("Read-out", 0.0, 1.0, 0.1, 0.5, {}, {}, [] (double v) { return juce::String (v); });
    const int toggle = stack->addToggle ("Switch", true, {});
    const int linked = stack->addToggle ("Linked", false, {});
    const int choice = stack->addChoice ("Choice", { "A" }, 0, [] (int) {});
    // The controlling switch is on, so the linked row is laid out. Its label moves right by 18 px
    // for the connector, while its switch stays at the right edge, 262 + 38 = 300.
    stack->linkRow (linked, toggle);

    struct Case { const char* name; juce::Component* component; juce::Rectangle<int> bounds; };
    const auto& rows = [&] (int r) -> const SettingsRow& { return stack->getRow (r); };
    const Case cases[] = {
        { "plain label", rows (plain).label, { 0, 0, 112, 34 } },
        { "plain slider", rows (plain).control, { 112, 2, 188, 30 } },
        { "read-out label", rows (withReadout).label, { 0, 40, 112, 34 } },
        { "read-out slider", rows (withReadout).control, { 112, 42, 142, 30 } },
        { "read-out", rows (withReadout).valueLabel, { 258, 40, 38, 34 } },
        { "switch label", rows (toggle).label, { 0, 80, 112, 34 } },
        { "switch", rows (toggle).control, { 262, 86, 38, 21 } },
        { "linked switch label", rows (linked).label, { 18, 120, 112, 34 } },
        { "linked switch", rows (linked).control, { 262, 126, 38, 21 } },
        { "choice", rows (choice).control, { 112, 162, 188, 30 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.component->getBounds(), c.bounds) << c.name;
    EXPECT_EQ (rows (choice).y, 160);
}

// The slider stays between 80 and 200 px wide and is aligned from the right. At 220 px with a
// read-out only 62 px would remain beside a 112 px label, so it widens to 80 and starts at 220 -
// 46 - 80 = 94. At 500 px it stops at 200 and starts at 300, or at 254 with a read-out.
TEST_F (SettingsStackTest, NarrowAndWideStacksKeepTheControlAreaWithinItsLimits)
{
    struct Case { int width; bool readout; int sliderX, sliderWidth; };
    for (const auto& c : { Case { 220, false, 112, 108 }, Case { 220, true, 94, 80 }, Case { 500, false, 300, 200 },
                           Case { 500, true, 254, 200 } })
    {
        auto stack = makeSettingsStack();
        stack->setSize (c.width, 0);
        const int row = c.readout ? stack->addSlider ("S", 0.0, 1.0, 0.1, 0.5, {}, {}, [] (double) { return juce::String ("x"); })
                                  : stack->addSlider ("S", 0.0, 1.0, 0.1, 0.5, {});
        const auto bounds = stack->getRow (row).control->getBounds();
        EXPECT_EQ (bounds.getX(), c.sliderX) << c.width << (c.readout ? " with read-out" : "");
        EXPECT_EQ (bounds.getWidth(), c.sliderWidth) << c.width << (c.readout ? " with read-out" : "");
    }
}

// A hidden section does not count as the first, and neither does a loose row above. The section is
// hidden after the others were added, so the mark has to move on to the next shown section.
TEST_F (SettingsStackTest, OnlyTheFirstShownSectionGoesWithoutASeparator)
{
    auto stack = makeSettingsStack();
    stack->setSize (300, 0);
    const int hidden = stack->addSection ("Hidden");
    stack->addToggle ("Loose row", true, {});
    const int first = stack->addSection ("First");
    stack->addToggle ("Row", true, {});
    const int second = stack->addSection ("Second");
    stack->setRowVisible (hidden, false);

    EXPECT_FALSE (stack->getRow (hidden).firstSection);
    EXPECT_TRUE (stack->getRow (first).firstSection);
    EXPECT_FALSE (stack->getRow (second).firstSection);

    const auto image = canvastest::paintComponent (*stack);
    // The loose row puts the first section at 40; that section and its row add 30 + 40, so the
    // second starts at 110. The separator is looked for 4 px below a section's top.
    const int firstY = stack->getRow (first).y, secondY = stack->getRow (second).y;
    EXPECT_EQ (firstY, 40);
    EXPECT_EQ (secondY, 110);
    EXPECT_EQ (image.getPixelAt (150, firstY + 4).getAlpha(), 0) << "no separator over the first section";
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (150, secondY + 4), theme().separator, 2));
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (299, secondY + 4), theme().separator, 2)) << "across the full width";
}

// The connector is an L in the 18 px indent: down at x = 9 from the row's top to y + 17, half the
// label's height, then right to x = 13. The second loop checks points just beyond it, which must
// stay transparent.
TEST_F (SettingsStackTest, ALinkedRowIsIndentedWithAConnector)
{
    auto stack = makeSettingsStack();
    stack->setSize (300, 0);
    const int toggle = stack->addToggle ("Show", true, {});
    const int linked = stack->addSlider ("Size", 0.0, 1.0, 0.1, 0.5, {});
    stack->linkRow (linked, toggle);

    const auto image = canvastest::paintComponent (*stack);
    const int y = stack->getRow (linked).y;
    for (const auto& [x, dy] : { std::pair { 9, 0 }, std::pair { 9, 16 }, std::pair { 9, 17 }, std::pair { 13, 17 } })
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (x, y + dy), theme().divider, 2)) << x << ", " << dy;
    for (const auto& [x, dy] : { std::pair { 9, 18 }, std::pair { 14, 17 }, std::pair { 8, 5 } })
        EXPECT_EQ (image.getPixelAt (x, y + dy).getAlpha(), 0) << x << ", " << dy;
}

// Disabling acts on the label, the control and the read-out together, and enabling restores full
// opacity.
TEST_F (SettingsStackTest, DisabledRowsAreDimmedAndOutOfRangeRowsIgnored)
{
    auto stack = makeSettingsStack();
    stack->addSection ("Readouts");
    const int amount = stack->addSlider ("Amount", 0.0, 1.0, 0.05, 0.7, {}, {}, [] (double v) { return juce::String (v); });

    stack->setRowEnabled (amount, false);
    const auto& row = stack->getRow (amount);
    for (auto* part : { (juce::Component*) row.label, row.control, (juce::Component*) row.valueLabel })
    {
        EXPECT_FALSE (part->isEnabled());
        // JUCE keeps a component's alpha in 8 bits, so 0.45 comes back rounded by up to one step
        // of 1/255.
        EXPECT_NEAR (part->getAlpha(), 0.45f, 1.0f / 255);
    }

    stack->setRowEnabled (amount, true);
    EXPECT_TRUE (row.control->isEnabled());
    EXPECT_FLOAT_EQ (row.label->getAlpha(), 1.0f);

    // Index 2 is the first past the section and the slider. Such calls are ignored, and a row that
    // does not exist counts as not shown.
    for (const int outside : { -1, 2, 1000 })
    {
        stack->setRowEnabled (outside, false);
        stack->setRowVisible (outside, false);
        EXPECT_FALSE (stack->isRowShown (outside));
    }
    stack->setRowEnabled (0, false);   // a section has nothing to dim
    // Dimming and the ignored calls leave the layout alone: 30 for the section plus 40 for the
    // slider.
    EXPECT_EQ (stack->getHeight(), 70);
}

// Hiding a row twice reports once, because the second call changes nothing. The row below moves up
// to y = 0 and returns to its place when the first is shown again.
TEST_F (SettingsStackTest, HidingARowRelayoutsOnlyWhenSomethingChanged)
{
    auto stack = makeSettingsStack();
    const int row = stack->addToggle ("Fade", true, {});
    stack->addToggle ("Border", true, {});
    int reports = 0;
    stack->onHeightChanged = [&] { ++reports; };

    stack->setRowVisible (row, false);
    stack->setRowVisible (row, false);
    EXPECT_EQ (reports, 1);
    EXPECT_EQ (stack->getHeight(), 40);
    EXPECT_FALSE (stack->getRow (row).control->isVisible());
    EXPECT_EQ (stack->getRow (1).y, 0);

    stack->setRowVisible (row, true);
    EXPECT_EQ (reports, 2);
    EXPECT_EQ (stack->getHeight(), 80);
}

// Choice labels use the secondary text colour, switch labels the primary one and read-outs the
// label colour.
TEST_F (SettingsStackTest, LabelsTakeTheirColoursFromTheThemeInForce)
{
    auto stack = makeSettingsStack();
    const int choice = stack->addChoice ("Mode", { "A" }, 0, [] (int) {});
    const int toggle = stack->addToggle ("Show", true, {});
    const int slider = stack->addSlider ("Size", 0.0, 1.0, 0.1, 0.5, {}, {}, [] (double) { return juce::String ("50%"); });

    // Reads the theme at the time of the call, so the same checks serve before and after the
    // switch.
    const auto expectColours = [&] (const char* when)
    {
        EXPECT_EQ (stack->getRow (choice).label->findColour (juce::Label::textColourId), theme().textSecondary) << when;
        EXPECT_EQ (stack->getRow (toggle).label->findColour (juce::Label::textColourId), theme().textPrimary) << when;
        EXPECT_EQ (stack->getRow (slider).valueLabel->findColour (juce::Label::textColourId), theme().textLabel) << when;
    };
    expectColours ("dark");
    applyTheme (1, juce::Colour (0xFF3D7BFF));
    // Labels hold their colours themselves, so the stack is told of the change to make them take
    // the new ones.
    stack->sendLookAndFeelChange();
    expectColours ("light");
}

// The call returns the index of the Background row; the Guides row, if asked for, is the next one.
// Each switch writes only its own flag and then reports.
TEST_F (SettingsStackTest, BackdropRowsStoreTheFlagRepaintAndReport)
{
    struct Case { bool withGuides; int rows; };
    for (const auto& c : { Case { true, 2 }, Case { false, 1 } })
    {
        juce::Component widget;
        BackdropFlags flags;
        int reports = 0;
        auto stack = makeSettingsStack();
        stack->addSection ("Look");
        const int background = stack->addBackdropRows (flags, widget, [&] { ++reports; }, c.withGuides);

        EXPECT_EQ (background, 1);
        EXPECT_EQ (stack->getNumRows(), 1 + c.rows) << c.withGuides;
        EXPECT_EQ (stack->getRow (background).label->getText(), "Background");
        EXPECT_TRUE (switchOf (*stack, background).isOn());

        switchOf (*stack, background).setOn (false, true);
        EXPECT_FALSE (flags.showBg);
        EXPECT_TRUE (flags.showGuides);
        EXPECT_EQ (reports, 1);
        if (c.withGuides)
        {
            EXPECT_EQ (stack->getRow (background + 1).label->getText(), "Guides");
            switchOf (*stack, background + 1).setOn (false, true);
            EXPECT_FALSE (flags.showGuides);
            EXPECT_EQ (reports, 2);
        }
    }
}

// The stack may outlive the widget whose backdrop it edits. The flags are declared outside the
// inner block, so they can still be read after the widget is destroyed.
TEST_F (SettingsStackTest, BackdropRowsOfAWidgetThatIsGoneChangeNothing)
{
    BackdropFlags flags;
    int reports = 0;
    auto stack = makeSettingsStack();
    {
        juce::Component widget;
        stack->addBackdropRows (flags, widget, [&] { ++reports; }, false);
        stack->addBackdropRows (flags, widget, {}, false);
        // Without guides each call adds one row, so row 1 belongs to the second call, the one with
        // the empty callback.
        switchOf (*stack, 1).setOn (false, true);   // an empty onChanged is not called
        EXPECT_FALSE (flags.showBg);
        // Set back to true so that a write by the flip below would show up.
        flags.showBg = true;
    }
    switchOf (*stack, 0).setOn (false, true);
    EXPECT_TRUE (flags.showBg);
    EXPECT_EQ (reports, 0);
}

// Flags are stored as the text 1 or 0 and must survive a round trip through XML text.
TEST (BackdropFlags, AreWrittenAsOneOrZeroAndReadBackKeepingWhatIsMissing)
{
    struct Case { BackdropFlags flags; const char* bg; const char* guides; };
    for (const auto& c : { Case { { true, true }, "1", "1" }, Case { { false, true }, "0", "1" }, Case { { true, false }, "1", "0" },
                           Case { { false, false }, "0", "0" } })
    {
        juce::XmlElement element ("spectrum");
        writeBackdropFlags (element, c.flags);
        EXPECT_EQ (element.getStringAttribute ("showBg"), c.bg);
        EXPECT_EQ (element.getStringAttribute ("showGuides"), c.guides);

        const auto reparsed = juce::parseXML (element.toString());
        ASSERT_NE (reparsed, nullptr);
        // Starts from the opposite of both values, so a flag that was not read cannot pass by
        // chance.
        BackdropFlags read { ! c.flags.showBg, ! c.flags.showGuides };
        readBackdropFlags (*reparsed, read);
        EXPECT_EQ (read.showBg, c.flags.showBg) << c.bg << c.guides;
        EXPECT_EQ (read.showGuides, c.flags.showGuides) << c.bg << c.guides;
    }

    // The element has neither attribute, so both flags must keep their values. One is false and
    // one true, which would expose a reset to a common default.
    BackdropFlags kept { false, true };
    readBackdropFlags (juce::XmlElement ("vuMeter"), kept);
    EXPECT_FALSE (kept.showBg);
    EXPECT_TRUE (kept.showGuides);
}
