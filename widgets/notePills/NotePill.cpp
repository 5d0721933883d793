/*
 * Paints one label centred in a framed box, fill and frame being the accent colour at two
 * opacities.
 */
#include "widgets/notePills/NotePill.h"
#include "canvas/kit/look/Theme.h"
#include "widgets/common/FramedBox.h"
#include "widgets/common/NoteFont.h"

NotePill::NotePill (const juce::String& label, const juce::String& family)
    : text (label), fontFamily (family)
{
}

void NotePill::setFontFamily (const juce::String& family)
{
    if (family == fontFamily)
        return;
    fontFamily = family;
    repaint();
}

void NotePill::paint (juce::Graphics& g)
{
    const auto accent = theme().accent;
    paintFramedBox (g, getLocalBounds().toFloat(), accent.withAlpha ((juce::uint8) 0x24), accent.withAlpha ((juce::uint8) 0x66));

    g.setColour (accent);
    // The size is half the height within 9 to 30, so 40 px gives 20; NotePillRow measures its
    // sample with the same formula and weight, and the two must stay equal.
    g.setFont (noteFontFor (fontFamily, juce::jlimit (9.0f, 30.0f, 0.5f * (float) getHeight()), 500));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
