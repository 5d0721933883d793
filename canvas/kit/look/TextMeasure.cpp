/*
 * Measures text by laying it out on one line, and uses the rounded width of its visible glyphs to
 * find how much of a text's end fits beside an ellipsis.
 */
#include "canvas/kit/look/TextMeasure.h"

int measureTextWidth (const juce::Font& font, const juce::String& text)
{
    if (text.isEmpty())
        return 0;

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);

    juce::Rectangle<float> ink;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const auto box = glyphs.getGlyph (i).getBounds();
        // The first box replaces the empty rectangle; a union with that would draw in the origin.
        if (box.getWidth() > 0.0f && box.getHeight() > 0.0f)
            ink = ink.isEmpty() ? box : ink.getUnion (box);
    }
    return juce::roundToInt (ink.getWidth());
}

float measureLineWidth (const juce::Font& font, const juce::String& text)
{
    if (text.isEmpty())
        return 0.0f;

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

juce::String elideFromStart (const juce::String& text, const juce::Font& font, int maxWidth)
{
    if (maxWidth <= 0 || measureTextWidth (font, text) <= maxWidth)
        return text;

    // The fewest leading characters to drop, searched by halves: a shorter end is never wider.
    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    // Stopping at length - 1 keeps at least one character. With 10 characters of which the last 4
    // fit, the middles 4, 7, 6 and 5 are tried and low ends at 6.
    int low = 0, high = text.length() - 1;
    while (low < high)
    {
        const auto middle = (low + high) / 2;
        if (measureTextWidth (font, ellipsis + text.substring (middle)) > maxWidth)
            low = middle + 1;
        else
            high = middle;
    }
    return ellipsis + text.substring (juce::jmax (0, low));
}
