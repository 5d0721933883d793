#pragma once
#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <mutex>

// One installed font file that draws characters the embedded fonts lack: its glyphs, their advances
// and outlines in ems, read through FreeType as they are asked for. Any thread but the audio
// thread; a lock of its own guards the face.
class FallbackFace
{
public:
    /** Opens the face of that index in the file; isOpen() is false where FreeType cannot open it as
        a scalable font with a Unicode character map. */
    FallbackFace (const juce::String& file, int faceIndex);
    ~FallbackFace();

    bool isOpen() const noexcept;

    /** The face's glyph for the character, 0 where it has none. */
    int glyphFor (juce::juce_wchar character);

    /** How far the glyph moves the pen, in ems. */
    float advanceOf (int glyph);

    /** The glyph's outline in ems from the pen on the baseline, y downward; false where it has
        none. */
    bool outlineOf (int glyph, juce::Path& outline);

private:
    struct FreeType;

    std::mutex lock;
    std::unique_ptr<FreeType> freeType;
    float emPerUnit = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (FallbackFace)
};
