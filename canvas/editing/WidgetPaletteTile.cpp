/*
 * Draws a palette tile as a rounded button whose fill and outline respond to the mouse, with
 * colours fetched at each paint so that a theme change shows on the next one.
 */
#include "canvas/editing/WidgetPalette.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"

WidgetPalette::Tile::Tile (const juce::String& label, const juce::String& kindToAdd)
    : juce::Button (label), kind (kindToAdd)
{
    setButtonText (label);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void WidgetPalette::Tile::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // Pressed wins over highlighted, as both can be true at once.
    const auto brightening = shouldDrawButtonAsDown ? 0.1f : shouldDrawButtonAsHighlighted ? 0.05f : 0.0f;
    g.setColour (theme().controlBackground.brighter (brightening));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 7.0f);

    const auto ink = WidgetPalette::ink();
    g.setColour (shouldDrawButtonAsHighlighted ? ink.tileOutlineOver : ink.tileOutline);
    // The half-pixel inset keeps the 1 px stroke inside the bounds and on whole pixels.
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1, h - 1, 7.0f, 1.0f);

    g.setColour (ink.tileLabel);
    g.setFont (getInterfaceFont (11.5f, 500));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}
