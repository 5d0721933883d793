/*
 * Lays out and draws text from two kinds of source, the embedded typeface and installed faces.
 * getGlyphPositions cuts the text into runs by sourceOf and packs an installed face's id and glyph
 * into one number; getOutlineForGlyph and getEdgeTableForGlyph unpack that number to find the face
 * again. Positions and outlines are for a font height of 1, so what a face gives in ems is
 * multiplied by emPerHeight.
 */
#include "canvas/kit/look/FallbackTypeface.h"
#include "canvas/kit/look/FallbackFonts.h"

namespace
{
// JUCE's typefaces number their glyphs by character; an installed face's glyphs are numbered above
// every character, a block of numbers per face.
constexpr int firstInstalledGlyph = 0x1000000;
// Glyph 5 of face 2 is 0x1000000 + 2 * 0x10000 + 5 = 0x1020005. A glyph number must stay below
// this size, or it would run into the next face's block.
constexpr int glyphsPerFace = 0x10000;

// White space and control characters keep the embedded font's handling, whatever it holds.
bool staysEmbedded (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || juce::CharacterFunctions::isWhitespace (c);
}
} // namespace

// Name and style are read before the pointer is moved, as the base class is initialised first. A
// heightPerEm of 1.25 gives an emPerHeight of 0.8.
FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr embeddedTypeface, FontCoverage fontCoverage, float heightPerEm,
                                    bool isMonospaced, int fontWeight)
    : juce::Typeface (embeddedTypeface->getName(), embeddedTypeface->getStyle()),
      embedded (std::move (embeddedTypeface)),
      coverage (std::move (fontCoverage)),
      emPerHeight (heightPerEm > 0.0f ? 1.0f / heightPerEm : 1.0f),
      monospaced (isMonospaced),
      weight (fontWeight)
{
}

int FallbackTypeface::sourceOf (juce::juce_wchar c) const
{
    if (coverage.holds (c) || staysEmbedded (c))
        return -1;
    return fallbackFonts().faceFor (c, monospaced, weight);
}

bool FallbackTypeface::embeddedHoldsAll (const juce::String& text) const
{
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        if (sourceOf (t.getAndAdvance()) >= 0)
            return false;
    return true;
}

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    if (embeddedHoldsAll (text))
        return embedded->getStringWidth (text);

    juce::Array<int> glyphs;
    juce::Array<float> xOffsets;
    getGlyphPositions (text, glyphs, xOffsets);
    // The last offset is where the pen stands after the final glyph. Empty text never gets here,
    // as embeddedHoldsAll is true for it.
    return xOffsets.getLast();
}

void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    if (embeddedHoldsAll (text))
    {
        embedded->getGlyphPositions (text, glyphs, xOffsets);
        return;
    }

    // xOffsets gets one entry more than glyphs: this start, then the end of each glyph.
    xOffsets.add (0.0f);
    float x = 0.0f;
    auto t = text.getCharPointer();
    while (! t.isEmpty())
    {
        // A run of characters from one source.
        const auto start = t;
        // Taking the first character unconditionally makes every pass advance; the loop below only
        // peeks, leaving a character of another source for the next run.
        const auto source = sourceOf (t.getAndAdvance());
        auto end = t;
        while (! end.isEmpty() && sourceOf (*end) == source)
            ++end;
        t = end;

        if (auto* face = fallbackFonts().face (source))
        {
            for (auto c = start; c != end;)
            {
                const auto glyph = face->glyphFor (c.getAndAdvance());
                glyphs.add (firstInstalledGlyph + source * glyphsPerFace + glyph);
                x += emPerHeight * face->advanceOf (glyph);
                xOffsets.add (x);
            }
            continue;
        }

        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        embedded->getGlyphPositions (juce::String (start, end), runGlyphs, runOffsets);
        glyphs.addArray (runGlyphs);
        // The run's own leading 0 is skipped, since xOffsets already holds that place. With x = 2,
        // offsets 0, 0.5 and 1.1 add 2.5 and 3.1.
        for (int i = 1; i < runOffsets.size(); ++i)
            xOffsets.add (x + runOffsets[i]);
        x += runOffsets.getLast();
    }
}

bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    if (glyphNumber < firstInstalledGlyph)
        return embedded->getOutlineForGlyph (glyphNumber, path);

    // 0x1020005 leaves 0x20005, which divides into face 2 and remainder 5.
    const auto number = glyphNumber - firstInstalledGlyph;
    auto* face = fallbackFonts().face (number / glyphsPerFace);
    if (face == nullptr || ! face->outlineOf (number % glyphsPerFace, path))
        return false;
    path.applyTransform (juce::AffineTransform::scale (emPerHeight));
    return true;
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    if (glyphNumber < firstInstalledGlyph)
        return embedded->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);

    juce::Path path;
    // Null means there is nothing to draw; otherwise the caller owns the new table.
    if (! getOutlineForGlyph (glyphNumber, path) || path.isEmpty())
        return nullptr;
    return new juce::EdgeTable (path.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0), path, transform);
}
