#pragma once
#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

// One font file that draws runs of text: HarfBuzz shapes a run into the file's glyphs by its
// script's rules, FreeType reads their outlines. Sizes in ems. Any thread but the audio thread;
// a lock of its own guards the FreeType face (HarfBuzz's font is not changed once made).
class ShapingFace
{
public:
    /** The face of that index in an installed font file. */
    ShapingFace (const juce::String& file, int faceIndex);

    /** The first face of a font in memory, which must outlive this. */
    ShapingFace (const void* data, size_t size);

    ~ShapingFace();

    /** False where FreeType cannot open it as a scalable font with a Unicode character map, or
        HarfBuzz cannot read it. */
    bool isOpen() const noexcept;

    /** The face's glyph for the character, 0 where it has none. */
    int glyphFor (juce::juce_wchar character);

    /** The glyph's outline in ems from the pen on the baseline, y downward; false where it has
        none. */
    bool outlineOf (int glyph, juce::Path& outline);

    /** A character whose glyph in the face's character map that glyph is, or 0 for none. */
    juce::juce_wchar characterOf (int glyph);

    /** A glyph of a shaped run, in ems: how far it moves the pen, and where it is drawn from the
        pen (y downward). cluster is the index of the first character of those it draws. */
    struct Glyph
    {
        int glyph = 0, cluster = 0;
        float advance = 0.0f, x = 0.0f, y = 0.0f;
    };

    /** The run of characters text[start, start + count) shaped in that direction, its glyphs
        from left to right; the text around it is its context (Arabic letters join across it).
        Without kerning and ligatures a run is laid out as the font's character map and advances
        lay it out alone, but for what the script needs (marks placed, letters joined). */
    std::vector<Glyph> shape (std::u32string_view text, int start, int count, bool rightToLeft, bool kerningAndLigatures) const;

private:
    struct FreeType;
    struct HarfBuzz;

    void openFreeType (const void* data, size_t size, const juce::String& file, int faceIndex);

    std::mutex lock;
    std::unique_ptr<FreeType> freeType;
    std::unique_ptr<HarfBuzz> harfBuzz;
    float emPerUnit = 0.0f;
    std::unordered_map<int, juce::juce_wchar> characters; // read from the character map on first use

    JUCE_DECLARE_NON_COPYABLE (ShapingFace)
};
