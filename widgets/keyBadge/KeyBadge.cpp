/*
 * Draws a framed badge in the theme's accent: a small caption at the left, the settable text
 * beside it. The setters only store a change and ask for a repaint. Each paint works out boxes and
 * font sizes from the current bounds, so a resize leaves nothing stale.
 */
#include "widgets/keyBadge/KeyBadge.h"
#include "canvas/kit/look/Theme.h"
#include "widgets/common/FramedBox.h"
#include "widgets/common/NoteFont.h"

namespace
{
constexpr int sideMargin = 12;
constexpr const char* captionText = "KEY";
constexpr float leastNameSqueeze = 0.8f;
} // namespace

KeyBadge::KeyBadge()
{
    setInterceptsMouseClicks (false, false);
}

void KeyBadge::setText (const juce::String& newText)
{
    if (newText == text)
        return;
    text = newText;
    repaint();
}

void KeyBadge::setFontFamily (const juce::String& family)
{
    if (family == fontFamily)
        return;
    fontFamily = family;
    repaint();
}

KeyBadge::Layout KeyBadge::layout() const
{
    const auto height = getHeight();
    // Held at 0 so that a badge narrower than both margins gets empty boxes, not negative widths.
    const auto available = juce::jmax (0, getWidth() - 2 * sideMargin);
    const auto nameSize = juce::jlimit (12.0f, 44.0f, 0.42f * (float) height);
    const auto captionSize = juce::jmax (0.42f * nameSize, 8.0f);
    // The caption takes its width first, then the gap, and the name gets the rest. At 200 by 50
    // the caption is 25 wide and the gap 4, so the name starts at 41 with 147.
    const auto captionWidth = juce::jmin (available, juce::roundToInt (2.8f * captionSize));
    const auto gap = juce::jmin (available - captionWidth, juce::roundToInt (0.5f * captionSize));
    return { { sideMargin, 0, captionWidth, height },
             { sideMargin + captionWidth + gap, 0, available - captionWidth - gap, height },
             captionSize,
             nameSize };
}

void KeyBadge::paint (juce::Graphics& g)
{
    const auto accent = theme().accent;
    paintFramedBox (g, getLocalBounds().toFloat(), accent.withAlpha ((juce::uint8) 0x1F), accent.withAlpha ((juce::uint8) 0x54));

    const auto parts = layout();
    g.setColour (accent);
    g.setFont (noteFontFor (fontFamily, parts.captionSize, 500));
    g.drawText (captionText, parts.captionBox, juce::Justification::centredLeft, true);
    g.setFont (noteFontFor (fontFamily, parts.nameSize, 600));
    // A long text is squeezed to 80% of its width at most before it is cut short.
    g.drawFittedText (text, parts.nameBox, juce::Justification::centredLeft, 1, leastNameSqueeze);
}
