/*
 * Lays text out as glyphs and measures the result, then shortens text by measuring candidate cuts,
 * ellipsis included. Two widths are in use: elideFromStart tests the rounded union of the glyph
 * boxes, while elideEnd and drawElidedLine test the unrounded width with white space.
 * drawElidedLine calls elideEnd only for a line that is too wide and holds right-to-left text.
 */
#include "canvas/kit/text/TextMeasure.h"
#include "canvas/kit/text/TextLine.h"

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
        if (box.getWidth() > 0.0f && box.getHeight() > 0.0f)
            ink = ink.isEmpty() ? box : ink.getUnion (box);
    }
    // Rounded, so a text 100.4 wide still passes elideFromStart's test against a maxWidth of 100.
    return juce::roundToInt (ink.getWidth());
}

int measureTextHeight (const juce::Font& font, const juce::String& text, int wrapWidth)
{
    if (text.isEmpty() || wrapWidth <= 0)
        return 0;

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, 0.0f, 0.0f, (float) wrapWidth, 10000.0f, juce::Justification::topLeft, 20, 1.0f);

    // A line starts wherever a glyph sits clearly below every baseline seen before it.
    int lines = 1;
    auto lowestBaseline = glyphs.getNumGlyphs() > 0 ? glyphs.getGlyph (0).getBaselineY() : 0.0f;
    for (int i = 1; i < glyphs.getNumGlyphs(); ++i)
    {
        const auto baseline = glyphs.getGlyph (i).getBaselineY();
        if (baseline > lowestBaseline + 0.5f)
        {
            ++lines;
            lowestBaseline = baseline;
        }
    }
    // The line height is rounded before it is multiplied: at font height 15, 18.3 becomes 18, and
    // three lines give 54, not 55.
    return lines * juce::roundToInt (1.22f * font.getHeight());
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
    // Stopping at length - 1 keeps the last character even where nothing fits. With 10 characters
    // of which 6 must go, the range 0..9 narrows to 5..9, 5..7, 5..6 and 6..6.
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

juce::String elideEnd (const juce::String& text, const juce::Font& font, int maxWidth)
{
    if (maxWidth <= 0 || measureLineWidth (font, text) <= (float) maxWidth)
        return text;

    // The most leading characters that fit, searched by halves: a longer start is never narrower.
    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    // Trimmed so that no space stands before the ellipsis.
    const auto elided = [&] (int count) { return text.substring (0, count).trimEnd() + ellipsis; };
    int low = 1, high = text.length() - 1;
    while (low < high)
    {
        // Rounded up, because low = middle must make progress: from 3 and 4, rounding down would
        // give 3 again and never end.
        const auto middle = (low + high + 1) / 2;
        if (measureLineWidth (font, elided (middle)) <= (float) maxWidth)
            low = middle;
        else
            high = middle - 1;
    }
    return elided (juce::jmax (1, low));
}

void drawElidedLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification justification)
{
    const auto font = g.getCurrentFont();
    if (measureLineWidth (font, text) > area.getWidth())
    {
        const auto line = TextLine::of (font, text);
        const auto readsRightToLeft = std::any_of (line.getClusters().begin(), line.getClusters().end(),
                                                   [] (const TextLine::Cluster& cluster) { return cluster.rightToLeft; });
        if (readsRightToLeft)
        {
            // The width is cut down to a whole number, so 120.8 allows 120; JUCE's own ellipsis is
            // off, as the text already carries one.
            g.drawText (elideEnd (text, font, (int) area.getWidth()), area, justification, false);
            return;
        }
    }
    g.drawText (text, area, justification, true);
}
