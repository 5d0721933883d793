#include "widgets/notePills/NotePill.h"
#include "canvas/kit/Theme.h"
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
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (accent.withAlpha ((juce::uint8) 0x24));
    g.fillRoundedRectangle (bounds, 1.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x66));
    g.drawRoundedRectangle ({ 0.5f, 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f), juce::jmax (0.0f, bounds.getHeight() - 1.0f) }, 1.0f, 1.0f);

    g.setColour (accent);
    g.setFont (noteFontFor (fontFamily, juce::jlimit (9.0f, 30.0f, 0.5f * bounds.getHeight()), 500));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
