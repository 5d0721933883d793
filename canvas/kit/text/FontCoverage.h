#pragma once
#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

struct _FcCharSet;

// Which characters a font holds, as fontconfig reads them from the font's character map: asked once
// of each embedded font as it loads, so that a character it lacks can be drawn with another font;
// the basic plane's kept as bits, asked of every character drawn. Made on the message thread; read
// from any thread.
class FontCoverage
{
public:
    /** Holds no character. */
    FontCoverage() = default;

    /** The characters of the first face of a font file in memory; none where FreeType cannot read
        the data. */
    static FontCoverage ofFontData (const void* data, size_t size);

    bool holds (juce::juce_wchar character) const noexcept;

private:
    std::shared_ptr<_FcCharSet> characters;
    std::vector<juce::uint32> basicPlane; // a bit per character below U+10000
};
