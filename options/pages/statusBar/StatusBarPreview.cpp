/*
 * Paints the tags beside the item switches and the mock-up strip below them. For the strip,
 * statusPreviewText joins the texts, statusPreviewAreas sets room aside for "LIVE", and
 * curtailedLine lays the text out in what is left, with lozenges in place of the symbols; the
 * painter then walks the glyphs and draws a shape at each lozenge. curtailedPreviewText walks the
 * same layout to build a string, so it matches what is drawn at that width. Nothing is kept
 * between calls.
 */
#include "options/pages/statusBar/StatusBarPreview.h"
#include "options/OptionsStyle.h"

#include <algorithm>

namespace
{
constexpr float stripCorner = 8.0f, stripPadding = 14.0f, liveGap = 12.0f, tagRightInset = 50.0f;

juce::Font tagFont()     { return getNoteFont (10.0f, 500).withExtraKerningFactor (0.08f); }
juce::Font labelFont()   { return getNoteFont (10.0f, 500).withExtraKerningFactor (0.16f); }
juce::Font liveFont()    { return getNoteFont (10.0f, 500).withExtraKerningFactor (0.1f); }
juce::Font previewFont() { return getInterfaceFont (12.0f, 400); }
juce::Font hiddenFont()  { return getNoteFont (11.0f, 400); }

const juce::String liveText ("LIVE");

// The embedded fonts have no dots or triangles: the line is laid out with a lozenge, which they
// have, in each symbol's place, and the symbol is drawn as a shape where the lozenge would be.
constexpr juce::juce_wchar placeholder = 0x25ca;
// paintSymbol chooses its shape by position in this array, so the order here and the branches
// there have to change together.
constexpr juce::juce_wchar symbols[] { 0x25cf /* filled dot */, 0x25cb /* hollow dot */, 0x25be /* small down triangle */,
                                       0x25b6 /* right triangle */ };

bool isSymbol (juce::juce_wchar c)
{
    return std::find (std::begin (symbols), std::end (symbols), c) != std::end (symbols);
}

/** The text on one line in the width, ending in an ellipsis when it is cut; its symbols, in
    order, stand as placeholders. */
juce::GlyphArrangement curtailedLine (const juce::String& text, float width, std::vector<juce::juce_wchar>& symbolsInOrder)
{
    juce::String laidOut;
    for (const auto c : text)
    {
        // The item texts hold no lozenge of their own, so the nth lozenge in the line stands for
        // the nth symbol collected here. Cutting takes glyphs from the end, so symbols may be left
        // over but do not run out.
        if (isSymbol (c))
            symbolsInOrder.push_back (c);
        laidOut << juce::String::charToString (isSymbol (c) ? placeholder : c);
    }
    juce::GlyphArrangement glyphs;
    glyphs.addCurtailedLineOfText (previewFont(), laidOut, 0.0f, 0.0f, width, true);
    return glyphs;
}

/** A symbol at a font height of h, in the place of a glyph whose baseline is at y. */
void paintSymbol (juce::Graphics& g, juce::juce_wchar symbol, juce::Rectangle<float> place, float baseline, float h)
{
    // With h at 12, the dot is 5.04 across and its centre lies 3.84 above the baseline.
    const auto centre = juce::Point<float> (place.getCentreX(), baseline - 0.32f * h);
    const auto dot = juce::Rectangle<float> (0.42f * h, 0.42f * h).withCentre (centre);
    juce::Path triangle;
    if (symbol == symbols[0])
    {
        g.fillEllipse (dot);
    }
    else if (symbol == symbols[1])
    {
        // Drawn half a pixel in, so that the 1 px stroke stays within the filled dot's outline and
        // both dots come out the same size.
        g.drawEllipse (dot.reduced (0.5f), 1.0f);
    }
    else if (symbol == symbols[2])
    {
        const auto w = 0.45f * h, d = 0.27f * h;
        triangle.addTriangle (centre.x - w / 2, centre.y - d / 2, centre.x + w / 2, centre.y - d / 2, centre.x, centre.y + d / 2);
        g.fillPath (triangle);
    }
    else
    {
        // The right triangle takes whatever is left, so a symbol added to the array is drawn as
        // this shape until it has a branch of its own.
        const auto w = 0.45f * h, d = 0.55f * h;
        triangle.addTriangle (centre.x - w / 2, centre.y - d / 2, centre.x - w / 2, centre.y + d / 2, centre.x + w / 2, centre.y);
        g.fillPath (triangle);
    }
}
} // namespace

juce::String statusPreviewText (const StatusBarItems& itemsOn)
{
    // Sustain and Grab clip on give "Grab clip    Sustain": the table's order, with no space kept
    // for items that are off. With nothing on, the result is an empty string.
    juce::StringArray texts;
    for (size_t i = 0; i < itemsOn.size(); ++i)
        if (itemsOn[i])
            texts.add (juce::String::fromUTF8 (statusBarItemTexts[i].preview));
    return texts.joinIntoString ("    ");
}

float statusTagOpacity (bool itemOn, bool barShown)
{
    // An item that is off under a hidden bar gets 0.5 * 0.45 = 0.225.
    return (itemOn ? 1.0f : 0.5f) * (barShown ? 1.0f : 0.45f);
}

void paintStatusBarTags (juce::Graphics& g, const std::array<juce::Rectangle<int>, numStatusBarItems>& rows,
                         const StatusBarItems& itemsOn, bool barShown)
{
    g.setFont (tagFont());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // The page's rows are empty until its first layout.
        if (rows[i].isEmpty())
            continue;
        g.setColour (optionsStyle::groupHeadingText().withAlpha (statusTagOpacity (itemsOn[i], barShown)));
        // The 50 px inset clears the page's 38 px switch and leaves 12 px between it and the tag.
        g.drawText (statusBarItemTexts[i].tag, rows[i].toFloat().withTrimmedRight (tagRightInset), juce::Justification::centredRight, false);
    }
}

PreviewAreas statusPreviewAreas (juce::Rectangle<int> strip)
{
    const juce::Rectangle<float> inner ((float) strip.getX() + stripPadding, (float) strip.getY(),
                                        juce::jmax ((float) strip.getWidth() - 2.0f * stripPadding, 0.0f), (float) strip.getHeight());
    // A strip 400 wide has 372 inside its padding; if "LIVE" takes 30, the texts get 372 - 30 - 12
    // = 330. In a very narrow strip the limits bring the widths down to zero, not below.
    const auto liveWidth = juce::jmin (inner.getWidth(), liveFont().getStringWidthFloat (liveText) + 1.0f);
    auto text = inner;
    const auto live = text.removeFromRight (liveWidth);
    text.removeFromRight (juce::jmin (liveGap, text.getWidth()));
    return { text, live };
}

juce::String curtailedPreviewText (const juce::String& text, float width)
{
    std::vector<juce::juce_wchar> symbolsInOrder;
    auto glyphs = curtailedLine (text, width, symbolsInOrder);
    juce::String shown;
    size_t nextSymbol = 0;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const auto c = glyphs.getGlyph (i).getCharacter();
        shown << juce::String::charToString (c == placeholder ? symbolsInOrder[nextSymbol++] : c);
    }
    return shown;
}

void paintStatusBarPreview (juce::Graphics& g, juce::Rectangle<int> strip, const StatusBarItems& itemsOn, bool barShown)
{
    if (strip.isEmpty())
        return;

    g.setFont (labelFont());
    g.setColour (optionsStyle::dimText());
    g.drawText ("PREVIEW", strip.getX(), strip.getY() - 16, 200, 14, juce::Justification::centredLeft, false);

    const auto bounds = strip.toFloat();
    g.setColour (optionsStyle::recessedSurface());
    g.fillRoundedRectangle (bounds, stripCorner);
    g.setColour (optionsStyle::cardBorder());
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                            juce::jmax (0.0f, bounds.getHeight() - 1.0f), stripCorner, 1.0f);

    const auto areas = statusPreviewAreas (strip);
    if (! barShown)
    {
        g.setFont (hiddenFont());
        g.setColour (optionsStyle::dimText());
        // "LIVE" is not drawn in this case, so the message may run on over its place.
        g.drawText (juce::String::fromUTF8 ("Status bar hidden \xe2\x80\x94 more room for widgets"), areas.text.withRight (areas.live.getRight()),
                    juce::Justification::centredLeft, true);
        return;
    }

    std::vector<juce::juce_wchar> symbolsInOrder;
    auto line = curtailedLine (statusPreviewText (itemsOn), areas.text.getWidth(), symbolsInOrder);
    // The line was laid out at the origin. It has to move into the strip before the loop below,
    // which places the symbols by their glyphs' bounds.
    line.justifyGlyphs (0, line.getNumGlyphs(), areas.text.getX(), areas.text.getY(), areas.text.getWidth(), areas.text.getHeight(),
                        juce::Justification::centredLeft);
    g.setColour (optionsStyle::secondaryText());
    size_t nextSymbol = 0;
    for (int i = 0; i < line.getNumGlyphs(); ++i)
    {
        const auto& glyph = line.getGlyph (i);
        if (glyph.getCharacter() == placeholder)
            paintSymbol (g, symbolsInOrder[nextSymbol++], glyph.getBounds(), glyph.getBaselineY(), previewFont().getHeight());
        else
            glyph.draw (g);
    }

    g.setFont (liveFont());
    g.setColour (optionsStyle::groupHeadingText());
    g.drawText (liveText, areas.live, juce::Justification::centredRight, false);
}
