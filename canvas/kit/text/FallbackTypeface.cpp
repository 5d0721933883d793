/*
 * Draws text with the embedded typeface and, where that is not enough, with installed fonts. Text
 * is first tested by isPlain: plain text goes straight to the embedded typeface, and other text is
 * laid out whole, by paragraph, with a font source chosen for each character, then shaped and put
 * on one glyph slot per character. Width, glyph positions and line clusters all come from the same
 * cached layout, so they agree with each other. The glyph numbers a layout holds are later turned
 * into outlines through clusterGlyphs.
 */
#include "canvas/kit/text/FallbackTypeface.h"
#include "canvas/kit/text/CharacterSlots.h"
#include "canvas/kit/text/FallbackFonts.h"
#include "canvas/kit/text/TextOrder.h"

#include <hb.h>

namespace
{
// White space and control characters keep the embedded font's handling, whatever it holds.
bool staysEmbedded (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || juce::CharacterFunctions::isWhitespace (c);
}

hb_unicode_general_category_t categoryOf (juce::juce_wchar c)
{
    return hb_unicode_general_category (hb_unicode_funcs_get_default(), (hb_codepoint_t) c);
}

bool isFormatControl (juce::juce_wchar c)
{
    return c >= 0x300 && categoryOf (c) == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
}

// A mark, or a control of direction or joining: where and how it is drawn depends on the
// characters around it. None lies below the combining marks.
bool dependsOnNeighbours (juce::juce_wchar c)
{
    if (c < 0x300)
        return false;
    const auto category = categoryOf (c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK
        || category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || category == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
}

std::u32string charactersOf (const juce::String& text)
{
    std::u32string characters;
    characters.reserve ((size_t) text.length());
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        characters.push_back ((char32_t) t.getAndAdvance());
    return characters;
}
} // namespace

// The base class reads the name and style before embeddedTypeface is moved from; after that only
// the member embedded may be used. A heightPerEm of 1.25 gives an emPerHeight of 0.8, and zero or
// less gives 1 rather than a division by zero.
FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr embeddedTypeface, const void* fontData, size_t fontDataSize,
                                    FontCoverage fontCoverage, float heightPerEm, bool isMonospaced, int fontWeight)
    : juce::Typeface (embeddedTypeface->getName(), embeddedTypeface->getStyle()),
      embedded (std::move (embeddedTypeface)),
      coverage (std::move (fontCoverage)),
      emPerHeight (heightPerEm > 0.0f ? 1.0f / heightPerEm : 1.0f),
      monospaced (isMonospaced),
      weight (fontWeight),
      embeddedFace (fontData, fontDataSize),
      clusterGlyphs (embedded, embeddedFace, emPerHeight)
{
}

int FallbackTypeface::sourceOf (juce::juce_wchar c) const
{
    if (coverage.holds (c) || staysEmbedded (c))
        return ClusterGlyphs::embeddedSource;
    // The -1 for a character that no installed font holds equals embeddedSource, so such a
    // character falls back to the embedded font.
    return fallbackFonts().faceFor (c, monospaced, weight);
}

bool FallbackTypeface::holds (int source, juce::juce_wchar c) const
{
    if (source == ClusterGlyphs::embeddedSource)
        return coverage.holds (c);
    auto* face = fallbackFonts().face (source);
    // Glyph 0 is a font's missing-glyph box, so it does not count as holding the character.
    return face != nullptr && face->glyphFor (c) != 0;
}

// True for an empty text, and for one whose missing characters no installed font holds either. The
// cheaper test of the character comes first and can spare the font search.
bool FallbackTypeface::isPlain (const juce::String& text) const
{
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto c = t.getAndAdvance();
        if (dependsOnNeighbours (c) || sourceOf (c) != ClusterGlyphs::embeddedSource)
            return false;
    }
    return true;
}

// A mark or a control goes with the character before it where that one's face holds it (a control
// draws nothing in any face), so that it is shaped with it; at the line's start, with the next.
std::vector<int> FallbackTypeface::sourcesOf (std::u32string_view line) const
{
    std::vector<int> sources;
    for (const auto c : line)
        sources.push_back (sourceOf ((juce::juce_wchar) c));

    // Whether the character at i can be shaped by the source its base has now.
    const auto joins = [&] (size_t i, size_t base)
    {
        const auto c = (juce::juce_wchar) line[i];
        return isFormatControl (c) || holds (sources[base], c);
    };
    // The first character that is neither a mark nor a control; it equals the line's length where
    // there is none, and then each character keeps its own source.
    size_t firstBase = 0;
    while (firstBase < line.size() && dependsOnNeighbours ((juce::juce_wchar) line[firstBase]))
        ++firstBase;
    for (size_t i = 0; i < line.size(); ++i)
    {
        if (! dependsOnNeighbours ((juce::juce_wchar) line[i]))
            continue;
        // Going from left to right, the character before has its final source by now, so a run of
        // marks follows its base: in base, mark, joiner, the mark takes the base's source and the
        // joiner the mark's.
        if (i > firstBase && joins (i, i - 1))
            sources[i] = sources[i - 1];
        else if (i < firstBase && firstBase < line.size() && joins (i, firstBase))
            sources[i] = sources[firstBase];
    }
    return sources;
}

FallbackTypeface::Layout FallbackTypeface::layOut (const juce::String& text)
{
    const auto characters = charactersOf (text);
    const std::u32string_view all (characters);
    const auto faceOf = [this] (int source) -> std::pair<ShapingFace*, bool>
    {
        // the embedded font lays out what it holds as JUCE does, without kerning and ligatures
        if (source == ClusterGlyphs::embeddedSource)
            return { &embeddedFace, false };
        // The second value turns kerning and ligatures on for an installed face.
        return { fallbackFonts().face (source), true };
    };

    Layout layout;
    // There is one more offset than glyphs throughout, and the last one is where the next
    // paragraph begins.
    layout.offsets.add (0.0f);
    std::vector<TextLine::Cluster> clusters;
    bool rightToLeft = false, firstParagraph = true;

    // Each paragraph of the text is ordered on its own, JUCE breaking lines after it.
    for (size_t start = 0; start <= all.size();)
    {
        // For five characters with a paragraph end at index 2, the paragraphs start at 0 and 3,
        // and the next start, 6, ends the loop. A text that finishes with a paragraph end gives
        // one last empty paragraph, which adds nothing.
        auto end = start;
        while (end < all.size() && ! TextOrder::endsParagraph (all[end]))
            ++end;
        const auto paragraph = all.substr (start, end - start);
        if (! paragraph.empty())
        {
            const auto shaped = ShapedLine::of (paragraph, sourcesOf (paragraph), faceOf);
            const auto x = layout.offsets.getLast();
            std::vector<CharacterSlots::Cluster> slots;
            for (const auto& cluster : shaped.clusters)
            {
                auto inked = false;
                // One character that is not white space is enough, since JUCE then has a slot on
                // which it draws the cluster's glyph.
                for (int i = cluster.first; i < cluster.first + cluster.count; ++i)
                    inked = inked || ! CharacterSlots::isWhiteSpace ((juce::juce_wchar) paragraph[(size_t) i]);
                // Shaping measures in ems from the paragraph's left edge; the layout needs heights
                // from the start of the text.
                const auto left = x + emPerHeight * cluster.x, advance = emPerHeight * cluster.advance;
                slots.push_back ({ cluster.count, left, advance, clusterGlyphs.numberOf (cluster), inked && ! cluster.glyphs.empty() });
                // cluster.first counts within the paragraph, so start is added to make it an index
                // into the whole text.
                clusters.push_back ({ (int) start + cluster.first, cluster.count, left, left + advance, cluster.rightToLeft });
            }
            CharacterSlots::place (paragraph, slots, x, x + emPerHeight * shaped.width, ' ', layout.glyphs, layout.offsets);
            // The first paragraph that is not empty gives the whole line its direction.
            if (std::exchange (firstParagraph, false))
                rightToLeft = shaped.rightToLeft;
        }
        if (end < all.size())
        {
            // The character that ends the paragraph gets a glyph without width, to keep one glyph
            // for each character.
            layout.glyphs.add (' ');
            layout.offsets.add (layout.offsets.getLast());
        }
        // Steps over the paragraph's end as well.
        start = end + 1;
    }
    layout.line = TextLine (std::move (clusters), (int) all.size(), rightToLeft);
    return layout;
}

// Keeps the most recently used layouts, newest first, with a map from the text to its place in the
// list. The shared pointer lets a caller go on using a layout that has since been dropped.
std::shared_ptr<const FallbackTypeface::Layout> FallbackTypeface::layoutOf (const juce::String& text)
{
    {
        const std::scoped_lock guard (layoutsLock);
        if (const auto known = layoutsByText.find (text); known != layoutsByText.end())
        {
            // Moves the entry to the front without copying it, and the iterators in the map stay
            // valid.
            recentLayouts.splice (recentLayouts.begin(), recentLayouts, known->second);
            return known->second->second;
        }
    }

    // Laid out without the lock, so that a slow line does not hold up other threads. Two of them
    // may lay out the same text; the second then finds it stored and returns its own copy.
    auto layout = std::make_shared<const Layout> (layOut (text));
    const std::scoped_lock guard (layoutsLock);
    if (layoutsByText.find (text) == layoutsByText.end())
    {
        recentLayouts.emplace_front (text, layout);
        layoutsByText.emplace (text, recentLayouts.begin());
        if (recentLayouts.size() > maxKeptLines)
        {
            // The map's entry goes first, because its key is read from the list entry that is
            // removed next.
            layoutsByText.erase (recentLayouts.back().first);
            recentLayouts.pop_back();
        }
    }
    return layout;
}

TextLine FallbackTypeface::lineOf (const juce::String& text)
{
    if (! isPlain (text))
        return layoutOf (text)->line;

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    embedded->getGlyphPositions (text, glyphs, offsets);
    std::vector<TextLine::Cluster> clusters;
    // The embedded typeface gives one offset more than glyphs, so offsets[i + 1] is the right edge
    // of the last glyph too.
    for (int i = 0; i < glyphs.size(); ++i)
        clusters.push_back ({ i, 1, offsets[i], offsets[i + 1], false });
    return { std::move (clusters), text.length(), false };
}

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    if (isPlain (text))
        return embedded->getStringWidth (text);
    return layoutOf (text)->offsets.getLast();
}

void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    if (isPlain (text))
    {
        embedded->getGlyphPositions (text, glyphs, xOffsets);
        return;
    }
    const auto layout = layoutOf (text);
    // Positions are appended as they were laid out, starting from offset 0.
    glyphs.addArray (layout->glyphs);
    xOffsets.addArray (layout->offsets);
}

bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    // Lower numbers are the embedded typeface's own and need no lookup.
    if (glyphNumber < ClusterGlyphs::firstFaceGlyph)
        return embedded->getOutlineForGlyph (glyphNumber, path);
    return clusterGlyphs.outlineOf (glyphNumber, path);
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    if (glyphNumber < ClusterGlyphs::firstFaceGlyph)
        return embedded->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);

    juce::Path path;
    if (! getOutlineForGlyph (glyphNumber, path) || path.isEmpty())
        return nullptr;
    // The bounds are rounded outwards and widened by one pixel on the left and right: 2.3 to 7.6
    // becomes 2 to 8, then 1 to 9. The caller owns the table.
    return new juce::EdgeTable (path.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0), path, transform);
}
