/*
 * Drives the gutter row of the options panel's Layout page and checks both directions of its data.
 * A value set on the panel must reach the slider and the label without firing a callback, while a
 * mouse drag on the slider must come back through onGutterChange, which the fixture collects in
 * gutters. The page is first laid out at a fixed width, because the expected rectangles are
 * absolute pixels.
 */
#include "tests/options/pages/PagesTestSupport.h"

using namespace optionstest;
using namespace pagestest;

namespace
{
using Rect = juce::Rectangle<int>;

class LayoutPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLook();
        recorded = std::make_unique<RecordingCallbacks> (panel);
        // Assigned after the recorder is built, so this lambda is the one that stays. Gutter
        // reports therefore go to the vector, and a test for silence has to check both the vector
        // and the recorder.
        panel.onGutterChange = [this] (int px) { gutters.push_back (px); };
        showPageAt (panel, LayoutPage::pageIndex, 564);
    }

    LayoutPage& page() { return pageOf<LayoutPage> (panel); }

    /** A mouse event on the slider at x, halfway down. */
    juce::MouseEvent sliderEvent (float x, bool down)
    {
        auto& slider = page().gutterSlider;
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> position (x, (float) slider.getHeight() / 2.0f);
        // dragStart goes in as the mouse-down position of the gesture, so set it before the first
        // event of each drag.
        return { juce::Desktop::getInstance().getMainMouseSource(), position,
                 down ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &slider, &slider, now, dragStart, now, 1, false };
    }

    OptionsPanel panel;
    std::unique_ptr<RecordingCallbacks> recorded;
    std::vector<int> gutters;
    juce::Point<float> dragStart;
};
} // namespace

TEST_F (LayoutPageTest, TheGutterRowAndTheHint)
{
    auto& p = page();
    EXPECT_EQ (p.gutterLabel.getBounds(), Rect (44, 123, 70, 20));
    // The row runs from 44 to 520. The value label takes the last 46 px, from 474, and the slider
    // ends 10 px before it, at 464.
    EXPECT_EQ (p.valueLabel.getBounds(), Rect (44 + 476 - 46, 123, 46, 20));
    EXPECT_EQ (p.gutterSlider.getBounds(), Rect (114, 123, 474 - 10 - 114, 20));
    EXPECT_EQ (p.hintLabel.getBounds(), Rect (44, 156, 476, 46));

    const auto& sections = panel.getPageLayout().getSections();
    ASSERT_EQ (sections.size(), 1u);
    EXPECT_EQ (sections[0].title, "Canvas");
    EXPECT_TRUE (sections[0].dividers.empty()) << "the hint sits under the slider without a divider";
    EXPECT_EQ (p.gutterSlider.getMinimum(), 0.0);
    EXPECT_EQ (p.gutterSlider.getMaximum(), 24.0);
    EXPECT_FALSE (p.gutterSlider.isScrollWheelEnabled()) << "the wheel scrolls the page";
}

TEST_F (LayoutPageTest, TheSetterShowsPixelsSilently)
{
    auto& p = page();
    EXPECT_EQ (p.valueLabel.getText(), "") << "empty until a gutter arrives";

    struct Row { int px; const char* label; double slider; };
    // The last row lies above the slider's maximum: the label shows the 30 as given while the
    // slider stops at 24.
    const Row rows[] { { 12, "12px", 12.0 }, { 0, "0px", 0.0 }, { 30, "30px", 24.0 } };
    for (const auto& row : rows)
    {
        panel.setGutter (row.px);
        EXPECT_EQ (p.valueLabel.getText(), row.label) << row.px;
        EXPECT_EQ (p.gutterSlider.getValue(), row.slider) << row.px;
    }
    EXPECT_TRUE (gutters.empty());
    EXPECT_EQ (recorded->total(), 0);
}

TEST_F (LayoutPageTest, ADragReportsEachWholeValueOnce)
{
    panel.setGutter (0);
    auto& slider = page().gutterSlider;
    dragStart = { 0.0f, 10.0f };
    slider.mouseDown (sliderEvent (0.0f, true));
    // Quarter-pixel steps give far more drag events than there are values, so a repeated report of
    // one value would show up as a duplicate in gutters.
    for (float x = 0.0f; x <= (float) slider.getWidth(); x += 0.25f)
        slider.mouseDrag (sliderEvent (x, true));
    slider.mouseUp (sliderEvent ((float) slider.getWidth(), false));

    std::vector<int> upward;
    for (int px = 1; px <= 24; ++px)
        upward.push_back (px);
    EXPECT_EQ (gutters, upward);
    EXPECT_EQ (page().valueLabel.getText(), "24px");
    EXPECT_EQ (panel.getMirrors().gutter, 24);

    // And back down.
    gutters.clear();
    // The gutter is 24 at this point, so the press at the right end reports nothing and the 24
    // reports run from 23 to 0.
    dragStart = { (float) slider.getWidth(), 10.0f };
    slider.mouseDown (sliderEvent ((float) slider.getWidth(), true));
    for (float x = (float) slider.getWidth(); x >= 0.0f; x -= 0.25f)
        slider.mouseDrag (sliderEvent (x, true));
    slider.mouseUp (sliderEvent (0.0f, false));
    ASSERT_EQ (gutters.size(), 24u);
    EXPECT_EQ (gutters.front(), 23);
    EXPECT_EQ (gutters.back(), 0);
    EXPECT_EQ (page().valueLabel.getText(), "0px");
}
