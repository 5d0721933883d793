/*
 * Checks a button's colours and widths by painting it into an image and reading pixels back, or by
 * asking for its ideal width. The theme and uiScale are globals that the button depends on, so the
 * fixture resets the look before a test and the test then sets what it needs before painting or
 * measuring. Text and icons are found by their difference from the fill or background, not at
 * fixed pixels.
 */
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/controls/IconTextButton.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class IconTextButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests here leave uiScale and the theme changed. Without the reset, those that set no
        // scale of their own, such as the one measuring the label at 14 px, would depend on which
        // ran before.
        canvastest::resetLook();
        ensureEmbeddedFontsLoaded();
    }
};

// The pixel of the area that differs most from the fill colour: the ink of the text or icon.
juce::Colour inkIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour fill)
{
    // Starting from the fill and -1 means an empty area gives the fill back, while any other area
    // yields one of its own pixels. The area must lie inside the image, as JUCE reads pixels
    // beyond it as transparent black, which would pass for ink.
    juce::Colour ink = fill;
    int best = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // The sum of the three channel differences, 0 to 765, without alpha: white on
            // 0xFF3060FF gives 207 + 159 + 0 = 366. An antialiased edge pixel lies between the two
            // colours and scores less than a fully inked one.
            const int d = std::abs (p.getRed() - fill.getRed()) + std::abs (p.getGreen() - fill.getGreen()) + std::abs (p.getBlue() - fill.getBlue());
            if (d > best)
            {
                best = d;
                ink = p;
            }
        }
    return ink;
}

// Left and right of the columns that hold any pixel unlike the background.
juce::Range<int> inkedColumns (const juce::Image& image, juce::Colour background)
{
    // With nothing inked these stay put and the result is an empty range at the image's width, as
    // juce::Range raises an end below its start: 60 to 60 for a 60 px image, far from any expected
    // position.
    int left = image.getWidth(), right = -1;
    // The outer two pixels on each side are skipped, so anything drawn along the border does not
    // count as ink.
    for (int y = 2; y < image.getHeight() - 2; ++y)
        for (int x = 2; x < image.getWidth() - 2; ++x)
            if (image.getPixelAt (x, y) != background)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
            }
    return { left, right + 1 };
}
} // namespace

TEST_F (IconTextButtonTest, FilledButtonsTakeDarkTextOnBrightAccentsAndWhiteOnDarkOnes)
{
    // The perceived brightness sqrt (0.241 r^2 + 0.691 g^2 + 0.068 b^2) decides at 0.72.
    struct Case { juce::uint32 accent; juce::uint32 text; };
    // The weights add up to 1, so a grey's brightness is its value / 255: 184 gives 0.7216 and 183
    // gives 0.7176, one step either side of the limit. For 0xFFFF5B5B it is sqrt (0.241 + 0.088 +
    // 0.009), about 0.58, hence white.
    const Case cases[] = {
        { 0xFFE0E060, 0xFF16161A },
        { 0xFF40FF40, 0xFF16161A }, // green weighs most
        { 0xFFB8B8B8, 0xFF16161A }, // 0.7216
        { 0xFFB7B7B7, 0xFFFFFFFF }, // 0.7176
        { 0xFF3060FF, 0xFFFFFFFF },
        { 0xFFFF5B5B, 0xFFFFFFFF },
    };
    for (const auto& c : cases)
    {
        applyTheme (0, juce::Colour (c.accent));
        uiScale = 2.0f; // stems wide enough for fully inked pixels
        IconTextButton button ("Record");
        button.setStyle (0);
        button.setSize (200, 56);
        const auto image = canvastest::paintComponent (button, juce::Colours::black);
        // This pixel lies left of the area searched for ink, so it shows the bare fill and
        // confirms the colour that inkIn compares against.
        EXPECT_EQ (image.getPixelAt (4, 4), juce::Colour (c.accent));
        EXPECT_TRUE (canvastest::coloursNear (inkIn (image, { 30, 8, 140, 40 }, juce::Colour (c.accent)), juce::Colour (c.text), 8))
            << "accent " << juce::Colour (c.accent).toDisplayString (false);
    }
}

TEST_F (IconTextButtonTest, TextColourFollowsTheStyle)
{
    applyTheme (0, juce::Colour (0xFF3DA5FF));
    struct Case { int style; bool enabled; juce::Colour background; juce::Colour text; };
    // The background is what the text stands on: style 3 has a fill of its own, the others here
    // leave the black showing. The table copies the theme's colours, so applyTheme has to come
    // first.
    const Case cases[] = {
        { 1, true, juce::Colours::black, theme().textSecondary },
        { 2, true, juce::Colours::black, theme().accent },
        { 3, true, theme().fieldBackground, theme().textPrimary },
        { 2, false, juce::Colours::black, theme().accent.withAlpha ((juce::uint8) 0x66) },
    };
    for (const auto& c : cases)
    {
        uiScale = 2.0f;
        juce::Component parent;
        IconTextButton button ("Duplicate");
        button.setStyle (c.style);
        button.setSize (240, 56);
        parent.addAndMakeVisible (button);
        // The button's own flag stays on; JUCE counts a component as disabled when its parent is,
        // and the colour must follow that.
        parent.setEnabled (c.enabled);
        const auto image = canvastest::paintComponent (button, juce::Colours::black);
        // Opaque colours come through unchanged. The disabled accent at alpha 0x66, 40 percent,
        // over black becomes about (24, 66, 102).
        const auto expected = juce::Colours::black.overlaidWith (c.text);
        EXPECT_TRUE (canvastest::coloursNear (inkIn (image, { 30, 8, 180, 40 }, c.background), expected, 10))
            << "style " << c.style << (c.enabled ? "" : ", disabled by its parent");
    }
}

TEST_F (IconTextButtonTest, ADisabledFilledButtonShowsTheAccentAt40Percent)
{
    applyTheme (0, juce::Colour (0xFF3060FF));
    IconTextButton button ("Go");
    button.setStyle (0);
    button.setSize (80, 30);
    button.setEnabled (false);
    const auto image = canvastest::paintComponent (button, juce::Colours::black);
    // 0x66 is 102 of 255, so over black the accent (48, 96, 255) comes to about (19, 38, 102); the
    // tolerance of 1 takes up rounding.
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (4, 15), juce::Colours::black.overlaidWith (juce::Colour (0x663060FF)), 1));
}

TEST_F (IconTextButtonTest, IdealWidthIsPaddingPlusContent)
{
    struct Case { int style; int icon; bool iconOnly; juce::uint32 dot; bool arrow; float scale; int expected; };
    // Sums are padding plus content. At 1.1 the 26 and 12 of the first row become 28.6 and 13.2,
    // written 29 + 13; at 0.9, 26 gives 23 and 12 + 14 + 13 = 39 gives 35.
    const Case cases[] = {
        { 1, 9, true, 0, false, 1.0f, 26 + 12 },
        { 3, 9, true, 0, false, 1.0f, 16 + 12 },
        { 3, 0, true, 0xFFFF0000, true, 1.0f, 16 + 14 + 13 },
        { 0, 11, true, 0, false, 1.1f, 29 + 13 },
        { 2, 16, true, 0xFF00FF00, true, 0.9f, 23 + 35 },
    };
    for (const auto& c : cases)
    {
        uiScale = c.scale;
        // The long label must add nothing to the width, since all the cases are icon-only.
        IconTextButton button ("Leave focus mode");
        button.setStyle (c.style);
        button.setIcon (c.icon);
        button.setIconOnly (c.iconOnly);
        button.setColourDot (c.dot);
        if (c.arrow)
            button.setDropDownArrow();
        EXPECT_EQ (button.getIdealWidth(), c.expected) << "style " << c.style << " icon " << c.icon << " scale " << c.scale;
    }
}

TEST_F (IconTextButtonTest, IdealWidthGrowsWithTheLabelsGlyphs)
{
    IconTextButton button ("Save as default");
    button.setStyle (3);
    const auto labelled = button.getIdealWidth();
    const auto textWidth = getInterfaceFont (14.0f, 500).getStringWidthFloat ("Save as default");
    EXPECT_NEAR (labelled, 20 + textWidth, 2.0f);

    // Beside a label the icon adds 20 px, against the 12 it counts for alone in the cases above.
    button.setIcon (13);
    EXPECT_NEAR (button.getIdealWidth(), labelled + 20, 1);
}

TEST_F (IconTextButtonTest, AnIconWithoutTextIsCentred)
{
    // Icon 3 is a filled 11 px square in a 12 px box.
    for (const bool labelled : { false, true })
    {
        IconTextButton button (labelled ? "Stop" : "");
        button.setIcon (3);
        button.setIconOnly (labelled);
        // The style must leave the background bare, because inkedColumns would take a fill for
        // ink.
        button.setStyle (1);
        button.setSize (60, 30);
        const auto background = juce::Colours::black;
        auto image = canvastest::paintComponent (button, background);
        const auto columns = inkedColumns (image, background);
        // A 12 px box centred in 60 px runs from (60 - 12) / 2 = 24 to 36. The 11 px square falls
        // a pixel short of one side, hence the tolerance, and a label painted by mistake would
        // widen the range.
        EXPECT_NEAR (columns.getStart(), 24, 1) << (labelled ? "icon-only with a label" : "empty label");
        EXPECT_NEAR (columns.getEnd(), 36, 1) << (labelled ? "icon-only with a label" : "empty label");
    }
}
