/*
 * Checks which segment a control selects, when it reports a change, and how it paints. Selection
 * is driven both by setSelectedIndex and by mouse releases sent straight to the control, with
 * onChange recording what is reported. The painting tests draw into images without a window. There
 * is no fixture, so those tests reset the look and load the fonts themselves before painting.
 */
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/controls/SegmentedControl.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

namespace
{
void addSegments (SegmentedControl& control, int count)
{
    for (int i = 0; i < count; ++i)
        control.addSegment ("Segment " + juce::String (i + 1));
}
} // namespace

TEST (SegmentedControl, ClampsTheSelectedIndexToItsSegments)
{
    struct Case { int segments; int index; int expected; };
    // An index past either end goes to the nearest segment. With no segments the answer is 0, not
    // -1, so 0 alone does not prove that a segment exists.
    const Case cases[] = {
        { 3, 7, 2 }, { 3, -3, 0 }, { 3, 1, 1 }, { 3, 2, 2 }, { 0, 5, 0 }, { 0, -1, 0 }, { 1, 1, 0 },
    };
    for (const auto& c : cases)
    {
        SegmentedControl control;
        addSegments (control, c.segments);
        control.setSelectedIndex (c.index, false);
        EXPECT_EQ (control.getSelectedIndex(), c.expected) << c.index << " on " << c.segments << " segments";
    }
}

TEST (SegmentedControl, NotifiesOnlyAChangedSelectionAndOnlyWhenAsked)
{
    SegmentedControl control;
    addSegments (control, 3);
    std::vector<int> calls;
    control.onChange = [&] (int index) { calls.push_back (index); };

    control.setSelectedIndex (0, true);
    control.setSelectedIndex (2, false);
    // 5 is clamped to 2 before it is compared with the selection, and 2 was already set silently
    // by the line above, so nothing is reported. The first call is silent too, as a new control
    // starts at 0; only the move to 1 is left to notify.
    control.setSelectedIndex (5, true);
    control.setSelectedIndex (1, true);
    EXPECT_EQ (calls, std::vector<int> { 1 });
}

TEST (SegmentedControl, AClickSelectsTheSegmentUnderItHoweverNarrowTheControl)
{
    // A control narrower than its segment count has segments under a pixel wide; it must still
    // pick one and never divide by a zero segment width.
    struct Case { int width; int segments; float x; int expected; };
    // The expected index is x * segments / width rounded down, then held to the valid range: 1.5 *
    // 3 / 2 = 2.25 gives 2, 0.99 * 5 / 1 = 4.95 gives 4, and 340 * 3 / 300 = 3.4 is brought back
    // to 2.
    const Case cases[] = {
        { 300, 3, 0.0f, 0 },
        { 300, 3, 99.9f, 0 },
        { 300, 3, 100.0f, 1 },
        { 300, 3, 299.9f, 2 },
        { 300, 3, 300.0f, 2 },   // the right edge selects the last segment
        { 300, 3, 340.0f, 2 },
        { 300, 3, -20.0f, 0 },
        { 2, 3, 1.5f, 2 },
        { 2, 3, 0.5f, 0 },
        { 1, 3, 0.5f, 1 },
        { 1, 5, 0.99f, 4 },
        { 0, 3, 0.0f, 0 },       // nothing to click on: the selection stays
        { 0, 3, 5.0f, 0 },
    };
    for (const auto& c : cases)
    {
        SegmentedControl control;
        addSegments (control, c.segments);
        control.setSize (c.width, 24);
        int notified = -1;
        control.onChange = [&] (int index) { notified = index; };

        // The release alone makes the selection; no press is sent before it.
        control.mouseUp (canvastest::mouseUpAt (control, c.x, 10.0f));
        EXPECT_EQ (control.getSelectedIndex(), c.expected) << "x " << c.x << " on " << c.width << " px, " << c.segments << " segments";
        // A new control already has segment 0 selected, so a click that lands there changes
        // nothing and notified keeps its -1.
        EXPECT_EQ (notified, c.expected == 0 ? -1 : c.expected) << "x " << c.x << " on " << c.width << " px";
    }
}

TEST (SegmentedControl, WithoutSegmentsIgnoresClicks)
{
    SegmentedControl control;
    control.setSize (100, 24);
    bool notified = false;
    control.onChange = [&] (int) { notified = true; };
    // The selected index reads 0 whether or not the click was ignored, so the notified flag is
    // what tells the two apart.
    control.mouseUp (canvastest::mouseUpAt (control, 50.0f, 10.0f));
    EXPECT_EQ (control.getSelectedIndex(), 0);
    EXPECT_FALSE (notified);
}

TEST (SegmentedControl, PaintsAtAnySizeInEveryStyle)
{
    canvastest::resetLook();
    ensureEmbeddedFontsLoaded();

    struct Style { const char* name; std::function<void (SegmentedControl&)> apply; };
    const Style styles[] = {
        { "plain", [] (SegmentedControl&) {} },
        { "plain with REC", [] (SegmentedControl& c) { c.recSegment = 1; } },
        { "badge", [] (SegmentedControl& c) { c.recSegment = 1; c.badgeStyle = true; } },
        { "boxed", [] (SegmentedControl& c) { c.setMonoStyle (true); } },
        { "joined", [] (SegmentedControl& c) { c.setMonoStyle (false); c.setJoinedSegments(); c.setAccentSelection(); } },
    };
    // 5 styles, 5 sizes and 3 segment counts make 75 paintings, including an empty control and one
    // with less than a pixel for each segment.
    for (const auto& style : styles)
        for (const auto& size : { juce::Point { 0, 0 }, juce::Point { 1, 1 }, juce::Point { 2, 24 }, juce::Point { 5, 3 }, juce::Point { 240, 30 } })
            for (const int segments : { 0, 1, 3 })
            {
                // A new control for each combination keeps one style's settings from carrying over
                // into the next.
                SegmentedControl control;
                addSegments (control, segments);
                style.apply (control);
                // With 0 or 1 segments this is clamped to 0, while the styles that set recSegment
                // to 1 then name a segment that does not exist; painting has to cope with both.
                control.setSelectedIndex (1, false);
                control.setSize (size.x, size.y);

                auto image = canvastest::blankImage (250, 40);
                juce::Graphics g (image);
                control.paintEntireComponent (g, false);
                // The largest control ends at 240 x 30, so this pixel lies outside at every size
                // and must keep its zero alpha; paint that spills over the control would show
                // here.
                EXPECT_EQ (image.getPixelAt (245, 35).getAlpha(), 0) << style.name << " " << size.x << "x" << size.y;
            }
}

TEST (SegmentedControl, MarksTheSelectedSegment)
{
    canvastest::resetLook();
    ensureEmbeddedFontsLoaded();
    // Must come before the table below, which copies the theme's colours as they are at that
    // moment.
    applyTheme (0, juce::Colour (0xFF3DA5FF));

    struct Case { const char* name; std::function<void (SegmentedControl&)> apply; juce::Colour selectedFill; juce::Colour otherFill; };
    const Case cases[] = {
        { "plain", [] (SegmentedControl&) {}, theme().controlBackground, theme().plotBackground },
        { "REC selected", [] (SegmentedControl& c) { c.recSegment = 1; }, theme().accent, theme().plotBackground },
        { "boxed", [] (SegmentedControl& c) { c.setMonoStyle (false); }, theme().controlHover, theme().fieldBackground },
        { "joined with accent", [] (SegmentedControl& c) { c.setMonoStyle (false); c.setJoinedSegments(); c.setAccentSelection(); },
          theme().accent, theme().fieldBackground },
    };
    for (const auto& c : cases)
    {
        SegmentedControl control;
        addSegments (control, 3);
        c.apply (control);
        // Comes after the segments are added, because with none the index would be clamped to 0
        // and the wrong segment would be marked.
        control.setSelectedIndex (1, false);
        control.setSize (300, 30);

        const auto image = canvastest::paintComponent (control);
        // At 300 px the three segments are 100 px wide each, so x 104 is 4 px into the selected
        // second one and x 204 is 4 px into the unselected third.
        EXPECT_EQ (image.getPixelAt (104, 6), c.selectedFill) << c.name;
        EXPECT_EQ (image.getPixelAt (204, 6), c.otherFill) << c.name;
    }
}
