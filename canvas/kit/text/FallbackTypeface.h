#pragma once
#include "canvas/kit/text/ClusterGlyphs.h"
#include "canvas/kit/text/FontCoverage.h"
#include "canvas/kit/text/TextLine.h"

#include <list>
#include <unordered_map>

// An embedded typeface that lays text out as a reader expects it and draws the characters it lacks
// with an installed font that holds them (FallbackFonts), at the embedded font's em. A line the
// embedded font holds, with no mark and no control of direction or joining, is laid out by the
// embedded typeface as JUCE lays it out; any other is ordered by the Unicode bidirectional
// algorithm and shaped by its scripts' rules (ShapedLine), its clusters put on JUCE's
// one-glyph-per-character slots (CharacterSlots) as glyphs of their own (ClusterGlyphs). Every
// path by which JUCE measures and draws text goes through it. Message thread, as JUCE's own
// typefaces; its parts take a lock of their own.
class FallbackTypeface : public juce::Typeface
{
public:
    /** Wraps the typeface read from a font (fontData, which outlives this) whose characters the
        coverage names; heightPerEm is the font's JUCE height (ascent plus descent) per em,
        monospaced and weight (400..700) the style its stand-ins are chosen for. */
    FallbackTypeface (juce::Typeface::Ptr embedded, const void* fontData, size_t fontDataSize, FontCoverage coverage,
                      float heightPerEm, bool monospaced, int weight);

    /** The embedded typeface it draws with where that has the character. */
    juce::Typeface::Ptr getEmbedded() const { return embedded; }

    /** The text laid out on one line as this draws it, in heights. */
    TextLine lineOf (const juce::String& text);

    //==============================================================================
    float getAscent() const override { return embedded->getAscent(); }
    float getDescent() const override { return embedded->getDescent(); }
    float getHeightToPointsFactor() const override { return embedded->getHeightToPointsFactor(); }
    bool isHinted() const override { return embedded->isHinted(); }

    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;

    /** The most lines kept laid out, the latest drawn. */
    static constexpr size_t maxKeptLines = 512;

private:
    struct Layout
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        TextLine line;
    };

    /** -1 where the embedded typeface draws the character, else the installed face's id. */
    int sourceOf (juce::juce_wchar character) const;
    /** Whether the embedded typeface lays the text out alone, as JUCE does. */
    bool isPlain (const juce::String& text) const;
    std::vector<int> sourcesOf (std::u32string_view line) const;
    bool holds (int source, juce::juce_wchar character) const;
    std::shared_ptr<const Layout> layoutOf (const juce::String& text);
    Layout layOut (const juce::String& text);

    const juce::Typeface::Ptr embedded;
    const FontCoverage coverage;
    const float emPerHeight;
    const bool monospaced;
    const int weight;
    ShapingFace embeddedFace;
    ClusterGlyphs clusterGlyphs;

    struct StringHash
    {
        size_t operator() (const juce::String& s) const noexcept { return (size_t) s.hash(); }
    };
    std::mutex layoutsLock;
    std::list<std::pair<juce::String, std::shared_ptr<const Layout>>> recentLayouts; // the latest first
    std::unordered_map<juce::String, decltype (recentLayouts)::iterator, StringHash> layoutsByText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FallbackTypeface)
};
