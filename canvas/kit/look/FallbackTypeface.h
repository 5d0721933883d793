#pragma once
#include "canvas/kit/look/FontCoverage.h"

#include <juce_graphics/juce_graphics.h>

// An embedded typeface that draws the characters it lacks with an installed font that holds them
// (FallbackFonts), each run of such characters at the embedded font's em; every path by which JUCE
// measures and draws text goes through it. Message thread, as JUCE's own typefaces.
class FallbackTypeface : public juce::Typeface
{
public:
    /** Wraps the typeface read from a font whose characters the coverage names; heightPerEm is the
        font's JUCE height (ascent plus descent) per em, monospaced and weight (400..700) the style
        its stand-ins are chosen for. */
    FallbackTypeface (juce::Typeface::Ptr embedded, FontCoverage coverage, float heightPerEm, bool monospaced, int weight);

    /** The embedded typeface it draws with where that has the character. */
    juce::Typeface::Ptr getEmbedded() const { return embedded; }

    //==============================================================================
    float getAscent() const override { return embedded->getAscent(); }
    float getDescent() const override { return embedded->getDescent(); }
    float getHeightToPointsFactor() const override { return embedded->getHeightToPointsFactor(); }
    bool isHinted() const override { return embedded->isHinted(); }

    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;

private:
    /** -1 where the embedded typeface draws the character, else the installed face's id. */
    int sourceOf (juce::juce_wchar character) const;
    bool embeddedHoldsAll (const juce::String& text) const;

    const juce::Typeface::Ptr embedded;
    const FontCoverage coverage;
    const float emPerHeight;
    const bool monospaced;
    const int weight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FallbackTypeface)
};
