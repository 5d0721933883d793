/*
 * Paints the shared card in the accent colour, stronger while hovered, under a centred label;
 * hover tracking and the click come from the base class.
 */
#include "canvas/PopBackButton.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"

void PopBackButton::paint (juce::Graphics& g)
{
    const auto accent = theme().accent;
    paintCard (g, accent.withAlpha (isHovered() ? 0.24f : 0.14f), accent.withAlpha (isHovered() ? 1.0f : 0.75f), 6.0f);

    g.setColour (theme().textPrimary);
    g.setFont (getInterfaceFont (12.0f, 600));
    g.drawText (juce::String::fromUTF8 ("\xe2\x86\xa9  Bring back"), getLocalBounds(), juce::Justification::centred, false);
}
