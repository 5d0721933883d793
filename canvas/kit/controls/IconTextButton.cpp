/*
 * Measures and paints a button whose content is one centred run of colour dot, icon, label and
 * arrow. getIdealWidth() and paintButton() share label(), labelFont(), padding() and
 * contentWidth(), so each advance in the painting has to match the width summed for it there. The
 * setters change what the next paint shows but not the bounds; an owner that sizes the button by
 * its ideal width must ask for it again after a change.
 */
#include "canvas/kit/controls/IconTextButton.h"
#include "canvas/kit/controls/ButtonIcons.h"
#include "canvas/kit/controls/TabStop.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/text/TextMeasure.h"
#include "canvas/kit/look/Theme.h"

namespace
{
constexpr int clipIcon = 17; // drawn in the accent whatever the text colour
} // namespace

IconTextButton::IconTextButton (const juce::String& buttonName)
    : juce::TextButton (buttonName)
{
}

void IconTextButton::setIcon (int newIcon) { icon = newIcon; repaint(); }
void IconTextButton::setStyle (int newStyle) { style = newStyle; repaint(); }
void IconTextButton::setNoteFontLabel() { noteFontLabel = true; repaint(); }
void IconTextButton::setDropDownArrow() { dropDownArrow = true; repaint(); }
void IconTextButton::setIconOnly (bool shouldShowIconOnly) { iconOnly = shouldShowIconOnly; repaint(); }
void IconTextButton::setDashedBorder() { dashedBorder = true; repaint(); }

void IconTextButton::setColourDot (juce::uint32 argb)
{
    // The same colour again costs no repaint.
    if (dotColour != argb)
    {
        dotColour = argb;
        repaint();
    }
}

juce::String IconTextButton::label() const
{
    // Width, padding, the gap after the icon and the style 3 colour go by this string, so
    // icon-only drops the text from all of them together.
    return iconOnly ? juce::String() : getButtonText();
}

juce::Font IconTextButton::labelFont() const
{
    return noteFontLabel ? getNoteFont (11.5f * uiScale, 500) : getInterfaceFont (14.0f * uiScale, 500);
}

juce::Colour IconTextButton::textColour() const
{
    juce::Colour colour;
    switch (style)
    {
        case 0:  colour = textOnAccent (theme().accent); break;
        case 2:  colour = theme().accent; break;
        case 3:  colour = label().isNotEmpty() ? theme().textPrimary : theme().iconColour; break;
        // Style 1, and any number without a case of its own.
        default: colour = theme().textSecondary; break;
    }
    // 0x66 is 102 of 255, so a disabled button's text is 40 % opaque.
    return isEnabled() ? colour : colour.withAlpha ((juce::uint8) 0x66);
}

float IconTextButton::contentWidth (float textWidth) const
{
    const auto u = uiScale;
    // At scale 1, an icon, a dot, a 50 px label and the arrow make 12 + 14 + 8 + 50 + 13 = 97. The
    // 8 is the gap between icon and label, needed only when both are there.
    return (icon != 0 ? 12 * u : 0.0f) + (dotColour != 0 ? 14 * u : 0.0f)
         + (icon != 0 && label().isNotEmpty() ? 8 * u : 0.0f) + textWidth + (dropDownArrow ? 13 * u : 0.0f);
}

float IconTextButton::padding() const
{
    const auto u = uiScale;
    return style == 3 ? (label().isNotEmpty() ? 20 * u : 16 * u) : 26 * u;
}

int IconTextButton::getIdealWidth() const
{
    // paintButton() compares the actual width with this same whole number, so a button given
    // exactly this width never elides because of the rounding.
    return juce::roundToInt (padding()) + juce::roundToInt (contentWidth (measureLineWidth (labelFont(), label())));
}

bool IconTextButton::keyPressed (const juce::KeyPress& key)
{
    if (hasFocusOutline() && isPressKey (key))
    {
        // False rather than the base class, which would let Return press the button even while it
        // is covered.
        if (! isEnabled() || ! isUncovered (*this))
            return false;
        // Posts the click as a message, so onClick runs after this method has returned.
        triggerClick();
        return true;
    }
    return juce::TextButton::keyPressed (key);
}

void IconTextButton::paintBackground (juce::Graphics& g, bool highlighted, bool down) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Set in by half a pixel so that a 1 px line fills whole pixels: at width 100 the edges run at
    // 0.5 and 99.5.
    const juce::Rectangle<float> border (0.5f, 0.5f, w - 1, h - 1);

    if (style == 0)
    {
        auto fill = theme().accent;
        // Disabled goes before pressed, and pressed before hovered.
        if (! isEnabled())
            fill = fill.withAlpha ((juce::uint8) 0x66);
        else if (down)
            fill = fill.darker (0.12f);
        else if (highlighted)
            fill = fill.brighter (0.08f);
        g.setColour (fill);
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 1.5f);
    }
    else if (style == 3)
    {
        g.setColour (theme().fieldBackground);
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
        if (down || highlighted)
        {
            g.setColour (theme().controlHover.withAlpha (down ? 0.9f : 0.5f));
            g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
        }

        juce::Path outline;
        outline.addRoundedRectangle (border, 4.0f);
        if (dashedBorder)
        {
            const float dashes[] = { 3.0f, 3.0f };
            juce::Path dashed;
            // The result is the outline of the dashes themselves, 3 px on and 3 px off, so it is
            // filled below and not stroked.
            juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
            g.setColour (theme().dashedBorder);
            g.fillPath (dashed);
        }
        else
        {
            g.setColour (theme().controlBorder);
            g.strokePath (outline, juce::PathStrokeType (1.0f));
        }
    }
    else
    {
        if (down || highlighted)
        {
            g.setColour (theme().controlBackground.withAlpha (down ? 0.9f : 0.5f));
            g.fillRoundedRectangle (0.0f, 0.0f, w, h, 1.5f);
        }
        g.setColour (style == 2 ? theme().accent : theme().outline);
        g.drawRoundedRectangle (border, 1.5f, 1.0f);
    }
}

void IconTextButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    paintBackground (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    const auto u = uiScale;
    const auto labelText = label();
    const auto font = labelFont();
    const auto colour = textColour();
    // Narrower than its ideal width, the button elides its label and keeps its padding, icon and arrow.
    const auto elided = getWidth() < getIdealWidth();
    // What padding, icon, dot and arrow leave for the text. At scale 1 in style 1, 80 px with an
    // icon gives 80 - 26 - 20 = 34; contentWidth (0) still counts the gap before the label.
    const auto textWidth = elided ? juce::jmax (0.0f, (float) getWidth() - padding() - contentWidth (0.0f))
                                  : measureLineWidth (font, labelText);
    const auto h = (float) getHeight();
    const auto cy = h / 2;
    // In that example (80 - 54) / 2 = 13, half the padding. Where even the fixed parts do not fit,
    // x goes negative and they overhang both sides equally.
    auto x = ((float) getWidth() - contentWidth (textWidth)) / 2;

    if (dotColour != 0)
    {
        const auto dot = juce::Colour (dotColour);
        // Multiplied, so that a translucent dot keeps its own alpha as a factor.
        g.setColour (isEnabled() ? dot : dot.withMultipliedAlpha (0.4f));
        g.fillEllipse (x, cy - 3 * u, 6 * u, 6 * u);
        x += 14 * u;
    }

    if (icon != 0)
    {
        ButtonIcons::draw (g, icon, { x, cy - 6 * u, 12 * u, 12 * u }, icon == clipIcon ? theme().accent : colour);
        x += 12 * u + (labelText.isNotEmpty() ? 8 * u : 0.0f);
    }

    g.setColour (colour);
    g.setFont (font);
    // A full label gets 2 px more than it measured; an elided one must keep to its width, or it
    // would run towards the arrow.
    const juce::Rectangle<float> textArea (x, 0.0f, textWidth + (elided ? 0.0f : 2.0f), h);
    if (elided)
        drawElidedLine (g, labelText, textArea, juce::Justification::centredLeft);
    else
        g.drawText (labelText, textArea, juce::Justification::centredLeft, false);

    if (dropDownArrow)
    {
        // A gap of 6 and a width of 7 make the 13 that contentWidth() counts for the arrow.
        const auto ax = x + textWidth + 6 * u;
        juce::Path arrow;
        arrow.addTriangle (ax, cy - 1.6f * u, ax + 7 * u, cy - 1.6f * u, ax + 3.5f * u, cy + 2.4f * u);
        g.setColour (theme().iconMuted);
        g.fillPath (arrow);
    }
}
