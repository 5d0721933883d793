/*
 * Paints the tags beside the status bar items and a sample strip of the bar with the chosen items.
 * Nothing is kept between calls: the painters work from the rectangles, the item switches and the
 * bar's visibility they are given. For the strip, statusPreviewAreas splits the space,
 * statusPreviewText joins the samples and curtailedLine cuts them to fit. curtailedPreviewText
 * goes through the same cut, so for the same text and width it reports what is painted.
 */
#include "options/pages/StatusBarPreview.h"
#include "options/OptionsStyle.h"

namespace
{
constexpr float stripCorner = 8.0f, stripPadding = 14.0f, liveGap = 12.0f, tagRightInset = 50.0f;

juce::Font tagFont()     { return getNoteFont (10.0f, 500).withExtraKerningFactor (0.08f); }
juce::Font labelFont()   { return getNoteFont (10.0f, 500).withExtraKerningFactor (0.16f); }
juce::Font liveFont()    { return getNoteFont (10.0f, 500).withExtraKerningFactor (0.1f); }
juce::Font previewFont() { return getInterfaceFont (12.0f, 400); }
juce::Font hiddenFont()  { return getNoteFont (11.0f, 400); }

const juce::String liveText ("LIVE");

/** The text on one line in the width, ending in an ellipsis when it is cut. */
juce::GlyphArrangement curtailedLine (const juce::String& text, float width)
{
    juce::GlyphArrangement glyphs;
    glyphs.addCurtailedLineOfText (previewFont(), text, 0.0f, 0.0f, width, true);
    return glyphs;
}
} // namespace

juce::String statusPreviewText (const StatusBarItems& itemsOn)
{
    juce::StringArray texts;
    // The position in itemsOn also picks the sample text, so both lists must keep one order. With
    // no item on, the result is empty.
    for (size_t i = 0; i < itemsOn.size(); ++i)
        if (itemsOn[i])
            texts.add (juce::String::fromUTF8 (statusBarItemTexts[i].preview));
    return texts.joinIntoString ("    ");
}

float statusTagOpacity (bool itemOn, bool barShown)
{
    // The two dimmings multiply: an item that is off in a hidden bar gets 0.5 * 0.45 = 0.225.
    return (itemOn ? 1.0f : 0.5f) * (barShown ? 1.0f : 0.45f);
}

void paintStatusBarTags (juce::Graphics& g, const std::array<juce::Rectangle<int>, numStatusBarItems>& rows,
                         const StatusBarItems& itemsOn, bool barShown)
{
    g.setFont (tagFont());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (rows[i].isEmpty())
            continue;
        g.setColour (optionsStyle::groupHeadingText().withAlpha (statusTagOpacity (itemsOn[i], barShown)));
        g.drawText (statusBarItemTexts[i].tag, rows[i].toFloat().withTrimmedRight (tagRightInset), juce::Justification::centredRight, false);
    }
}

PreviewAreas statusPreviewAreas (juce::Rectangle<int> strip)
{
    const juce::Rectangle<float> inner ((float) strip.getX() + stripPadding, (float) strip.getY(),
                                        juce::jmax ((float) strip.getWidth() - 2.0f * stripPadding, 0.0f), (float) strip.getHeight());
    // The live part is cut off first, so a narrow strip shortens the sample text before it touches
    // the word. In a 400 px strip the inner width is 372; a live part of 30 leaves 372 - 30 - 12 =
    // 330 for the text.
    const auto liveWidth = juce::jmin (inner.getWidth(), liveFont().getStringWidthFloat (liveText) + 1.0f);
    auto text = inner;
    const auto live = text.removeFromRight (liveWidth);
    text.removeFromRight (juce::jmin (liveGap, text.getWidth()));
    return { text, live };
}

juce::String curtailedPreviewText (const juce::String& text, float width)
{
    auto glyphs = curtailedLine (text, width);
    juce::String shown;
    // Read back from the glyphs laid out, so the ellipsis is included and the cut part is not.
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        shown << glyphs.getGlyph (i).getCharacter();
    return shown;
}

void paintStatusBarPreview (juce::Graphics& g, juce::Rectangle<int> strip, const StatusBarItems& itemsOn, bool barShown)
{
    if (strip.isEmpty())
        return;

    g.setFont (labelFont());
    g.setColour (optionsStyle::dimText());
    // The caption lies outside the strip, from 16 to 2 px above it; the layout has to leave that
    // room.
    g.drawText ("PREVIEW", strip.getX(), strip.getY() - 16, 200, 14, juce::Justification::centredLeft, false);

    const auto bounds = strip.toFloat();
    g.setColour (optionsStyle::recessedSurface());
    g.fillRoundedRectangle (bounds, stripCorner);
    g.setColour (optionsStyle::cardBorder());
    // Half a pixel inwards, the 1 px line falls within the strip's outermost pixels instead of
    // straddling its edge.
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                            juce::jmax (0.0f, bounds.getHeight() - 1.0f), stripCorner, 1.0f);

    const auto areas = statusPreviewAreas (strip);
    if (! barShown)
    {
        g.setFont (hiddenFont());
        g.setColour (optionsStyle::dimText());
        // The live word is not drawn in this case, so the message may use its space too.
        g.drawText (juce::String::fromUTF8 ("Status bar hidden \xe2\x80\x94 more room for widgets"), areas.text.withRight (areas.live.getRight()),
                    juce::Justification::centredLeft, true);
        return;
    }

    auto line = curtailedLine (statusPreviewText (itemsOn), areas.text.getWidth());
    // The line was laid out at the origin; this moves it into the text area, centred vertically.
    line.justifyGlyphs (0, line.getNumGlyphs(), areas.text.getX(), areas.text.getY(), areas.text.getWidth(), areas.text.getHeight(),
                        juce::Justification::centredLeft);
    g.setColour (optionsStyle::secondaryText());
    line.draw (g);

    g.setFont (liveFont());
    g.setColour (optionsStyle::groupHeadingText());
    g.drawText (liveText, areas.live, juce::Justification::centredRight, false);
}
