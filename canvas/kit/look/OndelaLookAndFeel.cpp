/*
 * Paints JUCE's standard controls flat from the current theme palette and chooses the fonts they
 * use. Colours reach the drawing by two routes: refreshColours copies palette entries into JUCE's
 * colour ids, which some methods read back with findColour, while others read theme() directly as
 * they paint. After a theme change the direct readers follow at the next repaint, but the colour
 * ids keep the old palette until refreshColours runs again. Font names take a similar path:
 * refreshColours sets the default family, and getTypefaceForFont turns a family name into an
 * embedded typeface or leaves it to JUCE.
 */
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/text/TextMeasure.h"
#include "canvas/kit/look/Theme.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace
{
// Ties one JUCE colour id to its source. It holds a pointer to a palette member rather than a
// colour, so the table can be constant and still give the colours of whichever palette is current
// when refreshColours walks it.
struct ColourIdRow
{
    int colourId;
    juce::Colour ThemePalette::* entry; // null: the fixed colour
    // Read as 0xAARRGGBB, and only where entry is null; in the other rows the 0 is a filler that
    // is never used.
    juce::uint32 fixed;
};

// Applied after JUCE's own colour scheme, so a row here wins over what the scheme gave the same
// id. The rows with 0x00000000 are fully transparent, which hides the slider text box's fill and
// outline and the tab outlines. The piano's key colours are fixed and so stay the same in every
// theme.
constexpr ColourIdRow colourIdRows[] = {
    { juce::TextButton::buttonColourId,                      &ThemePalette::controlBackground, 0 },
    { juce::TextButton::textColourOffId,                     &ThemePalette::textSecondary, 0 },
    { juce::TextButton::textColourOnId,                      &ThemePalette::textSecondary, 0 },
    { juce::ToggleButton::textColourId,                      &ThemePalette::textSecondary, 0 },
    { juce::ToggleButton::tickColourId,                      &ThemePalette::accent, 0 },
    { juce::ToggleButton::tickDisabledColourId,              &ThemePalette::disabledTick, 0 },
    { juce::Slider::backgroundColourId,                      &ThemePalette::outline, 0 },
    { juce::Slider::trackColourId,                           &ThemePalette::accent, 0 },
    { juce::Slider::thumbColourId,                           &ThemePalette::textPrimary, 0 },
    { juce::Slider::textBoxTextColourId,                     &ThemePalette::textSecondary, 0 },
    { juce::Slider::textBoxBackgroundColourId,               nullptr, 0x00000000 },
    { juce::Slider::textBoxOutlineColourId,                  nullptr, 0x00000000 },
    { juce::ComboBox::backgroundColourId,                    &ThemePalette::fieldBackground, 0 },
    { juce::ComboBox::outlineColourId,                       &ThemePalette::fieldBorder, 0 },
    { juce::ComboBox::textColourId,                          &ThemePalette::textPrimary, 0 },
    { juce::ComboBox::arrowColourId,                         &ThemePalette::iconMuted, 0 },
    { juce::ListBox::backgroundColourId,                     &ThemePalette::popupBackground, 0 },
    { juce::ListBox::outlineColourId,                        &ThemePalette::outline, 0 },
    { juce::TextEditor::backgroundColourId,                  &ThemePalette::controlBackground, 0 },
    { juce::TextEditor::outlineColourId,                     &ThemePalette::outline, 0 },
    { juce::TextEditor::focusedOutlineColourId,              &ThemePalette::focusRing, 0 },
    { juce::TextEditor::textColourId,                        &ThemePalette::textPrimary, 0 },
    { juce::PopupMenu::backgroundColourId,                   &ThemePalette::popupBackground, 0 },
    { juce::PopupMenu::highlightedBackgroundColourId,        &ThemePalette::highlightBackground, 0 },
    { juce::PopupMenu::textColourId,                         &ThemePalette::textPrimary, 0 },
    { juce::PopupMenu::highlightedTextColourId,              &ThemePalette::textPrimary, 0 },
    { juce::Label::textColourId,                             &ThemePalette::textPrimary, 0 },
    { juce::TabbedButtonBar::tabOutlineColourId,             nullptr, 0x00000000 },
    { juce::TabbedComponent::outlineColourId,                nullptr, 0x00000000 },
    { juce::ScrollBar::thumbColourId,                        &ThemePalette::textMuted, 0 },
    { juce::MidiKeyboardComponent::keyDownOverlayColourId,   &ThemePalette::noteOverlay, 0 },
    { juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, &ThemePalette::keyHover, 0 },
    { juce::MidiKeyboardComponent::whiteNoteColourId,        nullptr, 0xFFE0E0E0 },
    { juce::MidiKeyboardComponent::blackNoteColourId,        nullptr, 0xFF1A1A1A },
    { juce::MidiKeyboardComponent::keySeparatorLineColourId, nullptr, 0xFF8A8A8C },
};

// The ring around a control that has the keyboard: a band 2 px wide in the theme's text colour, and
// inside it, against the control's edge, a band 1 px wide in the page's own colour. One of the two
// stands out by more than 4 : 1 against any colour, so the ring shows round a button filled with the
// accent, a chosen swatch, a switch that is on, in any accent the user picks and in both themes; the
// accent itself cannot carry it. Only the components that ask for an outline get one. The ring is
// drawn within the control's parent, and kept inside it, where a part of a control (a segment)
// would lose its edges.
struct FocusRing : public juce::FocusOutline::OutlineWindowProperties
{
    // The outer band's 2 px plus the inner band's 1 px. The insets and line widths in drawOutline
    // add up to this number, so they have to change together.
    static constexpr int reach = 3;

    // Works in screen coordinates, as JUCE expects here. A control of 100 x 20 gets a ring of 106
    // x 26. Where the parent ends sooner, the rectangle is cut to it, and the bands, drawn from
    // the resulting size, then lie over the control's own edge on that side.
    juce::Rectangle<int> getOutlineBounds (juce::Component& focused) override
    {
        const auto ring = focused.getScreenBounds().expanded (reach);
        const auto* parent = focused.getParentComponent();
        return parent != nullptr ? ring.getIntersection (parent->getScreenBounds()) : ring;
    }

    void drawOutline (juce::Graphics& g, int width, int height) override
    {
        const juce::Rectangle<float> area ((float) width, (float) height);
        g.setColour (theme().focusRing);
        // A stroke is centred on its path: 2 px wide at an inset of 1 it covers 0 to 2 px from the
        // edge, and the next one, 1 px wide at 2.5, covers 2 to 3, so the bands touch without
        // overlapping. The inner radius is smaller by the same 1.5 px, which keeps the corners
        // concentric.
        g.drawRoundedRectangle (area.reduced (1.0f), 6.0f, 2.0f);
        g.setColour (theme().focusRingInner);
        g.drawRoundedRectangle (area.reduced (2.5f), 4.5f, 1.0f);
    }
};

// The interface font's family if one is set, else the embedded one. It is asked afresh on each
// call, and both refreshColours and getTypefaceForFont go through it, so the two agree on what the
// default family is.
juce::String defaultSansFamily()
{
    return interfaceFontFamily().isNotEmpty() ? interfaceFontFamily() : embeddedSansFamilyName();
}

// The minimise, maximise and close buttons of a window's title bar.
class TitleBarButton : public juce::Button
{
public:
    explicit TitleBarButton (int type)
        : juce::Button ("titleButton"), buttonType (type)
    {
    }

    // Draws from the button's size alone, with no images. A type that is neither close nor
    // minimise gets the box of the maximise button.
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        const auto w = (float) getWidth();
        const auto h = (float) getHeight();
        const bool isClose = buttonType == juce::DocumentWindow::closeButton;
        const bool lit = highlighted || down;

        if (lit)
        {
            g.setColour (isClose ? theme().alert : theme().hoverBackground);
            // The inset is taken from the width on all four sides: in a button of 30 x 24 it is
            // 4.8 px, which leaves a patch of 20.4 x 14.4.
            g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (0.16f * w), 3.0f);
        }

        // Here each direction has its own inset, so the glyph fills the middle 28 % both ways: 30
        // px of width lose 10.8 on either side and leave 8.4.
        const auto glyph = getLocalBounds().toFloat().reduced (0.36f * w, 0.36f * h);
        g.setColour (isClose && lit ? juce::Colours::white : theme().textSecondary);

        if (isClose)
        {
            g.drawLine ({ glyph.getTopLeft(), glyph.getBottomRight() }, 1.4f);
            g.drawLine ({ glyph.getBottomLeft(), glyph.getTopRight() }, 1.4f);
        }
        else if (buttonType == juce::DocumentWindow::minimiseButton)
        {
            g.drawLine (glyph.getX(), glyph.getCentreY(), glyph.getRight(), glyph.getCentreY(), 1.4f);
        }
        else
        {
            g.drawRoundedRectangle (glyph, 1.0f, 1.2f);
        }
    }

private:
    const int buttonType;
};
} // namespace

OndelaLookAndFeel::OndelaLookAndFeel()
{
    // Comes first because the default family that refreshColours sets may be one of the embedded
    // fonts.
    ensureEmbeddedFontsLoaded();
    refreshColours();
}

void OndelaLookAndFeel::refreshColours()
{
    setDefaultSansSerifTypefaceName (defaultSansFamily());

    const auto& p = theme();
    // The colours go by position, in JUCE's order: window, widget and menu background, outline,
    // default text, default fill, highlighted text, highlighted fill, menu text. All have the same
    // type, so the compiler will not notice two that are swapped.
    setColourScheme ({ p.windowBackground, p.controlBackground, p.popupBackground, p.outline, p.textPrimary, p.accent,
                       juce::Colours::white, p.accent, p.textPrimary });

    // Has to follow setColourScheme, which sets JUCE's colour ids anew from the scheme and would
    // overwrite these.
    for (const auto& row : colourIdRows)
        setColour (row.colourId, row.entry != nullptr ? p.*row.entry : juce::Colour (row.fixed));
}

//==============================================================================
void OndelaLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                                       bool isMouseDown)
{
    juce::Rectangle<float> thumb;
    if (isScrollbarVertical)
    {
        // The thumb is at most 6 px thick and centred across the bar: at the default width of 8 it
        // leaves (8 - 6) / 2 = 1 px on either side. Along the bar, JUCE's start and size are used
        // unchanged.
        const auto t = (float) juce::jmin (6, width);
        thumb = { (float) x + ((float) width - t) / 2, (float) thumbStartPosition, t, (float) thumbSize };
    }
    else
    {
        const auto t = (float) juce::jmin (6, height);
        thumb = { (float) thumbStartPosition, (float) y + ((float) height - t) / 2, (float) thumbSize, t };
    }

    const auto thickness = isScrollbarVertical ? thumb.getWidth() : thumb.getHeight();
    g.setColour (theme().textMuted.withAlpha (isMouseOver || isMouseDown ? 0.7f : 0.4f));
    // A radius of half the thickness makes the ends full half circles.
    g.fillRoundedRectangle (thumb, thickness / 2);
}

int OndelaLookAndFeel::getDefaultScrollbarWidth()
{
    // Room for the 6 px thumb of drawScrollbar and 1 px on each side of it.
    return 8;
}

std::unique_ptr<juce::FocusOutline> OndelaLookAndFeel::createFocusOutlineForComponent (juce::Component&)
{
    // The outline owns the FocusRing handed to it. The component is not consulted, so the ring
    // looks the same round every control.
    return std::make_unique<juce::FocusOutline> (std::make_unique<FocusRing>());
}

// The colour JUCE passes in is ignored. At rest only the outline is drawn, and what lies behind
// the button shows through; hovering or pressing adds a translucent fill.
void OndelaLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();

    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
    {
        // Pressed takes precedence over highlighted, as a button under the mouse can be both.
        g.setColour (theme().controlBackground.withAlpha (shouldDrawButtonAsDown ? 0.9f : 0.5f));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 1.5f);
    }

    g.setColour (theme().outline.withAlpha (button.isEnabled() ? 1.0f : 0.4f));
    // A 1 px line centred half a pixel inside the edge fills exactly the outermost pixels instead
    // of blurring over two rows. The jmax keeps the size from turning negative in a button less
    // than 1 px wide or high.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1, 0.0f), juce::jmax (h - 1, 0.0f), 1.5f, 1.0f);
}

juce::Font OndelaLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // 60 % of the height up to a cap. At a uiScale of 1, a 20 px button gets 12, while a 24 px one
    // would get 14.4 and is held at 14.
    return getInterfaceFont (juce::jmin (0.6f * (float) buttonHeight, 14.0f * uiScale), 500);
}

// Draws a switch of fixed size whatever the button's height: a track of 30 x 17 from x 4 to 34,
// centred vertically, with the text from x 40 on. Only the text shrinks in a low button.
void OndelaLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                          bool)
{
    const bool enabled = button.isEnabled();
    const bool on = button.getToggleState();
    // Every colour below has its alpha multiplied by this, so a disabled switch fades as a whole;
    // its track does not brighten under the mouse either.
    const auto f = enabled ? 1.0f : 0.4f;
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    const auto ty = (h - 17.0f) / 2;

    auto track = on ? theme().accent : theme().switchTrackOff;
    if (shouldDrawButtonAsHighlighted && enabled)
        track = track.brighter (0.08f);
    g.setColour (track.withMultipliedAlpha (f));
    g.fillRoundedRectangle (4.0f, ty, 30.0f, 17.0f, 4.0f);

    if (! on)
    {
        g.setColour (theme().disabledTick.withMultipliedAlpha (f));
        g.drawRoundedRectangle (4.5f, ty + 0.5f, 29.0f, 16.0f, 4.0f, 1.0f);
    }

    // The 13 px knob keeps 2 px from the track on every side: on, it spans 19 to 32 in a track
    // that ends at 34; off, 6 to 19 in one that begins at 4. A change to the track's size has to
    // be carried into these numbers.
    const auto kx = on ? 19.0f : 6.0f;
    g.setColour (juce::Colours::white.withAlpha (f));
    g.fillRoundedRectangle (kx, ty + 2, 13.0f, 13.0f, 3.0f);
    if (! on)
    {
        g.setColour (theme().outline.withMultipliedAlpha (f));
        g.drawRoundedRectangle (kx + 0.5f, ty + 2.5f, 12.0f, 12.0f, 3.0f, 1.0f);
    }

    g.setColour (button.findColour (juce::ToggleButton::textColourId).withMultipliedAlpha (f));
    // Names no family, so it carries JUCE's default sans-serif name, which getTypefaceForFont
    // turns into the interface font.
    g.setFont (juce::Font (juce::jmin (0.6f * h, 13.0f)));
    g.drawText (button.getButtonText(), juce::Rectangle<float> (40.0f, 0.0f, juce::jmax (w - 40, 0.0f), h),
                juce::Justification::centredLeft, true);
}

void OndelaLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Read through the editor, so a colour set on that one editor wins over the theme's.
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 1.0f);
}

void OndelaLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A field that has the keyboard shows it on its own edge, 2 px wide in the ring's colour; the
    // field's own fill keeps it apart from the text.
    const bool focused = editor.hasKeyboardFocus (true);
    const auto line = focused ? 2.0f : 1.0f;
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRoundedRectangle (juce::Rectangle<float> ((float) width, (float) height).reduced (line / 2), 1.0f, line);
}

void OndelaLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int, int, const juce::PopupMenu::Options&)
{
    // Taken from the colour id, while drawPopupMenuItem reads theme() itself; the two match only
    // once refreshColours has run for the current theme.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void OndelaLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                           bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                           const juce::String&, const juce::Drawable*, const juce::Colour* textColour)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    if (isSeparator)
    {
        g.setColour (theme().outline);
        g.fillRect (x + 4, y + h / 2 - 1, w - 8, 1);
        return;
    }

    g.setColour (isHighlighted ? theme().highlightBackground : theme().popupBackground);
    g.fillRect (area);

    // A colour given for the item wins over its state, even when the item is inactive.
    g.setColour (textColour != nullptr ? *textColour : isActive ? theme().textPrimary : theme().textMuted);
    g.setFont (getInterfaceFont (14.0f, 400));
    // Leaves 12 px free at each side; an item narrower than 24 px gets a width of 0, not a
    // negative one.
    drawElidedLine (g, text, juce::Rectangle<int> (x + 12, y, juce::jmax (w - 24, 0), h).toFloat(), juce::Justification::centredLeft);

    if (isTicked)
    {
        // The tick is a dot with 6 px above, below and to the right of it: an item 24 px high gets
        // one 12 px across, from 18 to 6 px before the right edge.
        const auto diameter = (float) (h - 12);
        g.setColour (theme().accent);
        g.fillEllipse ((float) (x + w - h + 6), (float) (y + 6), diameter, diameter);
    }
}

juce::Font OndelaLookAndFeel::getPopupMenuFont()
{
    return getInterfaceFont (14.0f * uiScale, 500);
}

void OndelaLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const auto s = uiScale;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1, 0.0f), juce::jmax (h - 1, 0.0f), 4.0f, 1.0f);

    juce::Path arrow;
    // A triangle pointing down, placed from the box's right edge rather than in the button area
    // JUCE passes. At a uiScale of 1 and a height of 24 it runs from w - 16 to w - 8 at y 9.5,
    // with its tip at w - 12 and y 14.5.
    arrow.addTriangle (w - 16 * s, (h - 5 * s) / 2, w - 8 * s, (h - 5 * s) / 2, w - 12 * s, (h + 5 * s) / 2);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.fillPath (arrow);
}

juce::Font OndelaLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // 70 % of the height up to a cap: at a uiScale of 1, a 20 px box gets 14, and one of 22 px
    // would get 15.4 and is held at 15.
    return getInterfaceFont (juce::jmin (0.7f * (float) box.getHeight(), 15.0f * uiScale), 500);
}

juce::Font OndelaLookAndFeel::getLabelFont (juce::Label& label)
{
    // Only the height of the label's own font is passed on; a family or style set on the label has
    // no effect here.
    return getInterfaceFont (label.getFont().getHeight(), 500);
}

void OndelaLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                          juce::Slider& slider)
{
    // Only the plain horizontal slider has a drawing of its own; the other styles keep JUCE's.
    if (style != juce::Slider::LinearHorizontal)
    {
        LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const auto left = (float) x;
    const auto cy = (float) y + (float) height / 2;
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRoundedRectangle (left, cy - 1.5f, (float) width, 3.0f, 1.5f);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    // sliderPos is in the same coordinates as x, not a distance from it, hence the subtraction:
    // with x 10 and sliderPos 60 the filled part is 50 px long.
    g.fillRoundedRectangle (left, cy - 1.5f, sliderPos - left, 3.0f, 1.5f);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    // Centred on the value, so at either end of the range the thumb reaches 5 px beyond the track.
    g.fillEllipse (sliderPos - 5.0f, cy - 5.0f, 10.0f, 10.0f);
}

void OndelaLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics& g, int w, int h, int, int,
                                                    const juce::Image*, bool)
{
    // Fills the bar and nothing more: no title or icon is drawn. The buttons are components of
    // their own and paint over it.
    g.setColour (theme().barBackground);
    g.fillRect (0, 0, w, h);
}

juce::Button* OndelaLookAndFeel::createDocumentWindowButton (int buttonType)
{
    // The window that asked for the button takes ownership of it.
    return new TitleBarButton (buttonType);
}

void OndelaLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool)
{
    const auto area = button.getActiveArea();
    const bool front = button.isFrontTab();

    // Being the front tab takes precedence over the mouse being over it.
    g.setColour (front ? theme().textPrimary : isMouseOver ? theme().textSecondary : theme().textMuted);
    g.setFont (juce::Font (15.0f));
    g.drawText (button.getButtonText(), area, juce::Justification::centred, true);

    if (front)
    {
        g.setColour (theme().accent);
        // The bottom 2 px of the tab: in an area 30 px high, rows 28 and 29.
        g.fillRect (area.withTop (area.getBottom() - 2));
    }
}

// Draws nothing, so what lies behind the bar shows between the tabs.
void OndelaLookAndFeel::drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics&)
{
}

void OndelaLookAndFeel::drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics& g, int w, int h)
{
    if (w <= 0)
        return;
    g.setColour (theme().outline);
    g.fillRect (0, h - 1, w, 1);
}

juce::Typeface::Ptr OndelaLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    auto family = font.getTypefaceName();
    // JUCE's default name is a placeholder and not a real family, so it has to be replaced before
    // the embedded fonts are searched.
    if (family == juce::Font::getDefaultSansSerifFontName())
        family = defaultSansFamily();

    if (auto typeface = findEmbeddedTypeface (family, font.getTypefaceStyle()))
        return typeface;
    // Reached for families that are not embedded. The font goes on unchanged, so JUCE replaces a
    // placeholder name itself, with the family that refreshColours set.
    return LookAndFeel_V4::getTypefaceForFont (font);
}
