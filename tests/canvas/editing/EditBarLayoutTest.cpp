/*
 * Sets an edit bar to many widths and checks which controls are visible and where they lie. The
 * helper partsOf gives pointers to the bar's live child components, so a test can resize the bar
 * and read the new layout through the same pointers. Expected positions are worked out from the
 * bar's margins, gaps and minimum widths, partly from the parts' own measured sizes. In each test
 * the Look is declared before the bar and so outlives it.
 */
#include "tests/canvas/editing/EditBarTestSupport.h"

#include <gtest/gtest.h>

using namespace editbartest;

namespace
{
juce::String shown (const Parts& p)
{
    juce::StringArray names;
    const std::pair<juce::Component*, const char*> all[] = {
        { p.arrangeLabel, "ARRANGE" }, { p.gridLabel, "GRID" }, { p.grid, "slider" }, { p.gridValue, "px" },
        { p.ratioLabel, "RATIO" },     { p.ratio, "ratio" },    { p.sizeLabel, "SIZE" }, { p.width, "w" },
        { p.times, "x" },              { p.height, "h" },       { p.addWidget, "ADD" },
    };
    // isVisible reads the component's own flag, so it works although the bar is never put on
    // screen. Names come in the order of the table, whatever the positions.
    for (const auto& [component, name] : all)
        if (component->isVisible())
            names.add (name);
    return names.joinIntoString (" ");
}
} // namespace

TEST (EditBarLayout, AtTheEditorsWidthsTheSectionsThatFitAreShown)
{
    Look look;
    struct Case { int width; const char* shown; };
    const Case cases[] = {
        { 1100, "ARRANGE GRID slider px RATIO ratio SIZE w x h ADD" },
        { 960, "ARRANGE GRID slider px RATIO ratio ADD" },
        { 700, "RATIO ratio ADD" },           // button text still shown: less room than at 600
        { 600, "RATIO ratio SIZE w x h ADD" }, // icons only
        { 420, "RATIO ratio ADD" },
        { 380, "ratio ADD" },
        { 340, "ADD" },
    };
    // A new bar for each width keeps one case's layout from influencing the next.
    for (const auto& c : cases)
    {
        EditBar bar;
        bar.setBounds (0, 0, c.width, 44);
        setEditorFlags (bar, c.width);
        EXPECT_EQ (shown (partsOf (bar)), c.shown) << c.width;
    }
}

TEST (EditBarLayout, AsTheBarNarrowsTheSizeGoesFirstThenTheRatioLabelThenTheRatioButton)
{
    Look look;
    EditBar bar;
    auto p = partsOf (bar);
    bar.setShownSize (1100, 740);

    bool sizeWas = true, labelWas = true, buttonWas = true;
    for (int w = 1500; w >= 0; --w)
    {
        bar.setBounds (0, 0, w, 44);
        SCOPED_TRACE (w);

        // ADD WIDGET is taken first from the right end and always stays.
        ASSERT_TRUE (p.addWidget->isVisible());
        const auto addWidth = juce::jmax (p.addWidget->getIdealWidth(), 120);
        ASSERT_EQ (p.addWidget->getWidth(), addWidth);
        // 24 is the 12 px margin at both ends. Below that width the button keeps its size and no
        // longer fits, so its right edge is not checked.
        if (w >= addWidth + 24)
        {
            ASSERT_EQ (p.addWidget->getRight(), w - 12);
        }

        // The ratio and size controls show only when they fit in what the left sections leave.
        const auto start = p.gridValue->getRight() + 10;
        const auto end = p.addWidget->getX() - 10;
        const auto buttonWidth = juce::jmax (p.ratio->getIdealWidth(), 72);
        const bool label = p.ratioLabel->isVisible(), button = p.ratio->isVisible(), size = p.width->isVisible();
        if (start <= end)
        {
            // The label takes 42 px and the button its width plus a gap of 10. With a 72 px
            // button, a room of 276 leaves 276 - 42 - 82 = 152 and the size shows; 275 leaves 151
            // and it goes. The label needs a room of 114, the button 72.
            const auto room = end - start;
            ASSERT_EQ (label, room >= buttonWidth + 42) << "room " << room;
            ASSERT_EQ (button, room >= buttonWidth) << "room " << room;
            const auto left = room - (label ? 42 : 0) - (button ? buttonWidth + 10 : 0);
            ASSERT_EQ (size, left > 151) << "left " << left;
        }
        else
        {
            ASSERT_FALSE (label || button || size);
        }
        if (size)
        {
            ASSERT_LE (p.height->getRight(), p.addWidget->getX() - 10);
        }
        if (button)
        {
            ASSERT_LE (p.ratio->getRight(), p.addWidget->getX() - 10);
        }
        for (auto* sizePart : std::initializer_list<juce::Component*> { p.sizeLabel, p.times, p.height })
            ASSERT_EQ (sizePart->isVisible(), size);

        // Once gone, a section stays gone as the bar narrows; the size goes before the label,
        // the label before the button.
        ASSERT_TRUE (sizeWas || ! size);
        ASSERT_TRUE (labelWas || ! label);
        ASSERT_TRUE (buttonWas || ! button);
        ASSERT_TRUE (! size || label);
        ASSERT_TRUE (! label || button);
        sizeWas = size;
        labelWas = label;
        buttonWas = button;
    }
    // Makes sure the loop really went narrow enough to lose the button, and with it the label and
    // the size.
    EXPECT_FALSE (buttonWas);
}

TEST (EditBarLayout, TheArrangeBoxHoldsTheFiveToolsWithAGapAfterTheThird)
{
    Look look;
    EditBar bar;
    bar.setBounds (0, 0, 1100, 44);
    const auto p = partsOf (bar);
    // ARRANGE 60 + 4 from x 12, then the 147 x 30 box centred in the bar's height.
    const int expectedX[] = { 79, 106, 133, 166, 193 };
    // The box starts at 12 + 64 = 76 and insets its tools by 3, giving 79, then 27 px for each
    // tool. The third ends at 160 and a gap of 6 puts the fourth at 166. The fifth ends at 220, 3
    // px before the box does at 223. Vertically the box starts at (44 - 30) / 2 = 7, so the tools
    // lie at 10.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (p.tools[i]->getBounds(), juce::Rectangle<int> (expectedX[i], 10, 27, 24)) << i;
    EXPECT_EQ (p.arrangeLabel->getBounds(), juce::Rectangle<int> (12, 15, 60, 14));
    EXPECT_EQ (p.tidyUp->getX(), 12 + 64 + 147 + 10);
    EXPECT_EQ (p.tidyUp->getHeight(), 30);
    EXPECT_EQ (p.tidyUp->getY(), 7);

    // Without the label the box starts at the row's start.
    bar.setLayoutFlags (false, true, true, true);
    EXPECT_EQ (p.tools[0]->getX(), 15);

    const auto image = canvastest::paintComponent (bar);
    const auto box = theme().fieldBackground;
    // 3 px past the third tool is the middle of the gap. The divider crosses it at half height but
    // does not reach up to y 14, where the plain box shows.
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (p.tools[2]->getRight() + 3, 22), box.overlaidWith (theme().divider), 2));
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (p.tools[2]->getRight() + 3, 14), box, 2));
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (5, 43), theme().barBackground.overlaidWith (theme().separator), 1));
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (5, 5), theme().barBackground, 1));
}

TEST (EditBarLayout, ABarTooSmallForAnythingStillLaysOutAndPaints)
{
    Look look;
    // 24 px is just the two margins and 25 leaves a single pixel between them, the point where the
    // free width turns from zero to positive.
    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (10, 44), juce::Point<int> (24, 44), juce::Point<int> (25, 44),
                              juce::Point<int> (100, 2), juce::Point<int> (1100, 0) })
    {
        EditBar bar;
        bar.setBounds (0, 0, size.x, size.y);
        bar.resized(); // 0 x 0 is the size it already had
        const auto p = partsOf (bar);
        EXPECT_TRUE (p.addWidget->isVisible());
        EXPECT_EQ (p.addWidget->getHeight(), 30);
        if (size.x > 0 && size.y > 0)
            canvastest::paintComponent (bar);
    }
}
