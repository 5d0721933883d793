/*
 * Checks the look and feel through what JUCE would get from it: colour ids, font sizes, and single
 * pixels of components painted into images. The palette and uiScale are global, while the colour
 * ids are copies taken from the palette at construction and again by refreshColours. A test that
 * depends on a certain theme therefore applies it before it creates the look and feel. Pixel
 * positions are chosen to fall clearly inside or outside a drawn shape, with a small tolerance
 * where blending or smooth edges can shift a channel.
 */
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>
#include <juce_audio_utils/juce_audio_utils.h>

namespace
{
class LookAndFeelTest : public ::testing::Test
{
protected:
    // Tests below change the theme and uiScale, which outlive a single test, so each one begins
    // with a reset look.
    void SetUp() override { canvastest::resetLook(); }
};
} // namespace

TEST_F (LookAndFeelTest, MapsThePaletteOntoJuceColourIds)
{
    applyTheme (1, juce::Colour (0xFF20C060));
    OndelaLookAndFeel lookAndFeel;

    struct Case { const char* name; int colourId; juce::Colour expected; };
    // Fixed values pin the mapping to particular palette entries: in the light theme 0x3D000000 is
    // fieldBorder, 0xFF7C7C84 is iconMuted and 0x55000000 is disabledTick. The overlay for pressed
    // keys is the accent with alpha 0xBB.
    const Case cases[] = {
        { "window background", juce::ResizableWindow::backgroundColourId, theme().windowBackground },
        { "button", juce::TextButton::buttonColourId, theme().controlBackground },
        { "toggle tick", juce::ToggleButton::tickColourId, juce::Colour (0xFF20C060) },
        { "disabled tick", juce::ToggleButton::tickDisabledColourId, juce::Colour (0x55000000) },
        { "slider text box", juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00000000) },
        { "combo outline", juce::ComboBox::outlineColourId, juce::Colour (0x3D000000) },
        { "combo arrow", juce::ComboBox::arrowColourId, juce::Colour (0xFF7C7C84) },
        { "focused outline", juce::TextEditor::focusedOutlineColourId, juce::Colour (0xFF1A1A1E) },
        { "highlighted menu item", juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xFFE0E0E6) },
        { "scrollbar thumb", juce::ScrollBar::thumbColourId, juce::Colour (0xFF87878F) },
        { "key down overlay", juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::Colour (0xBB20C060) },
        { "white keys", juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xFFE0E0E0) },
        { "key separators", juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0xFF8A8A8C) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lookAndFeel.findColour (c.colourId), c.expected) << c.name;

    // Applying a theme changes the palette but not the ids already copied, so the light outline
    // stays until refreshColours. Code that switches themes must call both, in this order.
    applyTheme (0, juce::Colour (0xFFFF8000));
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::outlineColourId), juce::Colour (0x3D000000)) << "ids change only on refresh";
    lookAndFeel.refreshColours();
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::outlineColourId), juce::Colour (0x1FFFFFFF));
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::trackColourId), juce::Colour (0xFFFF8000));
}

TEST_F (LookAndFeelTest, FontsScaleWithTheInterfaceButStayWithinTheirControls)
{
    OndelaLookAndFeel lookAndFeel;
    juce::ComboBox box;
    juce::TextButton button ("OK");

    struct Case { float scale; int height; float comboFont; float buttonFont; };
    // The sizes are 15 px for combo boxes and 14 px for buttons, times the scale, but at most 0.7
    // and 0.6 of the control's height. At scale 1.1 and 30 px, 16.5 is below the limit of 21. At
    // 0.9 and 12 px, 13.5 is cut to 8.4 and 12.6 to 7.2.
    const Case cases[] = {
        { 1.1f, 30, 16.5f, 15.4f },
        { 1.0f, 30, 15.0f, 14.0f },
        { 0.9f, 12, 8.4f, 7.2f },
    };
    for (const auto& c : cases)
    {
        uiScale = c.scale;
        box.setSize (100, c.height);
        EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), c.comboFont) << c.scale << " at " << c.height << " px";
        EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, c.height).getHeight(), c.buttonFont) << c.scale;
    }
    // uiScale still holds 0.9 from the last case, and a menu font has no control height to limit
    // it.
    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 14.0f * 0.9f);
}

TEST_F (LookAndFeelTest, ButtonOutlinesAreSolidWhenEnabledAndFaintWhenDisabled)
{
    applyTheme (0, juce::Colour (0xFF3DA5FF));
    OndelaLookAndFeel lookAndFeel;
    for (const bool enabled : { true, false })
    {
        juce::TextButton button;
        button.setLookAndFeel (&lookAndFeel);
        button.setSize (60, 24);
        button.setEnabled (enabled);
        const auto image = canvastest::paintComponent (button, juce::Colours::black);
        // Pixel (30, 0) is the middle of the top edge. At alpha 0.4, white over black gives a grey
        // of about 102.
        const auto expected = juce::Colours::black.overlaidWith (juce::Colour (0xFFFFFFFF).withAlpha (enabled ? 1.0f : 0.4f));
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (30, 0), expected, 2)) << (enabled ? "enabled" : "disabled");
    }
}

TEST_F (LookAndFeelTest, PopupItemsShowATickAsAnAccentDotAndNoShortcut)
{
    OndelaLookAndFeel lookAndFeel;
    const auto paintItem = [&] (bool ticked, const juce::String& shortcut)
    {
        auto image = canvastest::blankImage (200, 24);
        juce::Graphics g (image);
        // The flags after the area are, in order: separator, active, highlighted, ticked and
        // submenu.
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, false, ticked, false, "Snap", shortcut, nullptr, nullptr);
        return image;
    };

    const auto plain = paintItem (false, {});
    const auto withShortcut = paintItem (false, "Ctrl+G");
    const auto ticked = paintItem (true, {});
    // Comparing every pixel shows that the shortcut text leaves no trace anywhere in the row,
    // wherever it might have been drawn.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 24; ++y)
            ASSERT_EQ (withShortcut.getPixelAt (x, y), plain.getPixelAt (x, y)) << x << ", " << y;

    // A dot 12 px wide around x = 188 reaches from 182 to 194, so 188 is well inside it and 181
    // just to its left.
    EXPECT_EQ (plain.getPixelAt (188, 12), theme().popupBackground);
    EXPECT_EQ (ticked.getPixelAt (188, 12), theme().accent) << "a dot of 12 px centred at (188, 12)";
    EXPECT_EQ (ticked.getPixelAt (181, 12), theme().popupBackground);
}

TEST_F (LookAndFeelTest, OnlyHorizontalSlidersAreFlat)
{
    applyTheme (0, juce::Colour (0xFF3DA5FF));
    OndelaLookAndFeel lookAndFeel;
    const auto paintSlider = [&] (juce::Slider::SliderStyle style, int w, int h)
    {
        juce::Slider slider (style, juce::Slider::NoTextBox);
        slider.setLookAndFeel (&lookAndFeel);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.5);
        slider.setSize (w, h);
        auto image = canvastest::paintComponent (slider, juce::Colours::black);
        slider.setLookAndFeel (nullptr);
        return image;
    };

    // The value 0.5 puts the thumb at x = 100 of 200. The 3 px track lies around y = 10, from
    // about 8.5 to 11.5: x = 40 is in its filled part, and y = 6 is above it.
    const auto horizontal = paintSlider (juce::Slider::LinearHorizontal, 200, 20);
    EXPECT_EQ (horizontal.getPixelAt (100, 10), theme().textPrimary) << "thumb at the value";
    EXPECT_TRUE (canvastest::coloursNear (horizontal.getPixelAt (40, 10), theme().accent, 1)) << "value part of the 3 px track";
    EXPECT_EQ (horizontal.getPixelAt (40, 6), juce::Colour (0xFF000000)) << "nothing above the track";

    const auto vertical = paintSlider (juce::Slider::LinearVertical, 20, 200);
    // The minimum is at the bottom, so y = 150 is in the filled part. A 5 px track around x = 10
    // begins at 7.5 and covers x = 8.
    EXPECT_NE (vertical.getPixelAt (8, 150), juce::Colour (0xFF000000)) << "JUCE's own 5 px track";
}

TEST_F (LookAndFeelTest, TheCloseButtonTurnsAlertWithAWhiteCrossOnHover)
{
    applyTheme (0, juce::Colour (0xFF3DA5FF));
    OndelaLookAndFeel lookAndFeel;
    struct Case { int type; bool hovered; juce::Colour fill; };
    // The table copies colours out of the palette, so the theme must be applied before it is
    // built.
    const Case cases[] = {
        { juce::DocumentWindow::closeButton, true, theme().alert },
        { juce::DocumentWindow::minimiseButton, true, theme().hoverBackground },
        { juce::DocumentWindow::maximiseButton, true, theme().hoverBackground },
        { juce::DocumentWindow::closeButton, false, juce::Colours::black },
    };
    for (const auto& c : cases)
    {
        // The caller owns the returned button, and the unique_ptr deletes it before the look and
        // feel goes.
        std::unique_ptr<juce::Button> button (lookAndFeel.createDocumentWindowButton (c.type));
        EXPECT_EQ (button->getName(), "titleButton");
        button->setSize (50, 30);
        // Setting the state directly stands in for a mouse over the button. Without it no fill is
        // painted, and the black behind the button shows through.
        if (c.hovered)
            button->setState (juce::Button::buttonOver);
        const auto image = canvastest::paintComponent (*button, juce::Colours::black);
        EXPECT_EQ (image.getPixelAt (10, 10), c.fill) << "type " << c.type << (c.hovered ? " hovered" : "");
    }

    std::unique_ptr<juce::Button> close (lookAndFeel.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    // A square button puts the crossing of the two strokes at (25, 25).
    close->setSize (50, 50);
    close->setState (juce::Button::buttonOver);
    EXPECT_TRUE (canvastest::coloursNear (canvastest::paintComponent (*close, juce::Colours::black).getPixelAt (25, 25), juce::Colour (0xFFFFFFFF), 3)) << "the cross's centre";
}

TEST_F (LookAndFeelTest, ScrollbarsAreEightPixelsWide)
{
    OndelaLookAndFeel lookAndFeel;
    EXPECT_EQ (lookAndFeel.getDefaultScrollbarWidth(), 8);
}
