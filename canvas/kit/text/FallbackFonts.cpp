/*
 * Chooses an installed font for a character and opens its face on first use. faceFor walks the
 * style's sorted font list until a font both holds the character and opens, and remembers the
 * answer; face turns the resulting id into the face itself. The two private helpers take no lock
 * and rely on faceFor holding it.
 */
#include "canvas/kit/text/FallbackFonts.h"

#include <fontconfig/fontconfig.h>

namespace
{
// The generic family whose installed fonts fontconfig orders for a style, as desktop toolkits ask.
std::shared_ptr<FcFontSet> sortedFontsFor (bool monospaced, int weight)
{
    auto* pattern = FcPatternCreate();
    FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (monospaced ? "monospace" : "sans-serif"));
    // The weight comes in on the OpenType scale, where regular is 400, and fontconfig has a scale
    // of its own.
    FcPatternAddInteger (pattern, FC_WEIGHT, FcWeightFromOpenType (weight));
    FcPatternAddInteger (pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute (pattern);

    FcResult result = FcResultNoMatch;
    // FcTrue trims fonts that add no characters to those sorted before them, which shortens the
    // search.
    auto* sorted = FcFontSort (nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy (pattern);
    // A shared_ptr given a deleter calls it even for a null pointer, hence the test.
    return { sorted, [] (FcFontSet* set) { if (set != nullptr) FcFontSetDestroy (set); } };
}

bool holdsAsOutline (FcPattern* font, juce::juce_wchar character)
{
    FcCharSet* characters = nullptr;
    FcBool outline = FcFalse;
    return FcPatternGetCharSet (font, FC_CHARSET, 0, &characters) == FcResultMatch
        && FcCharSetHasChar (characters, (FcChar32) character) == FcTrue
        && FcPatternGetBool (font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline == FcTrue;
}
} // namespace

FallbackFonts::FallbackFonts() = default;
FallbackFonts::~FallbackFonts() = default;

int FallbackFonts::faceFor (juce::juce_wchar character, bool monospaced, int weight)
{
    const std::scoped_lock guard (lock);
    const Style style { monospaced, weight };
    // A stored -1 counts as known too, so a character that no font draws is searched for once.
    if (const auto known = chosen.find ({ style, character }); known != chosen.end())
        return known->second;

    int id = -1;
    if (auto* sorted = orderFor (style))
    {
        // A font whose file does not open leaves id at -1, and the search goes on to the next one.
        for (int i = 0; i < sorted->nfont && id < 0; ++i)
        {
            auto* font = sorted->fonts[i];
            FcChar8* file = nullptr;
            int faceIndex = 0;
            if (holdsAsOutline (font, character) && FcPatternGetString (font, FC_FILE, 0, &file) == FcResultMatch)
            {
                // Tells apart the faces of a collection file; it stays 0 where the pattern has no
                // index.
                FcPatternGetInteger (font, FC_INDEX, 0, &faceIndex);
                id = faceOf (juce::String::fromUTF8 (reinterpret_cast<const char*> (file)), faceIndex);
            }
        }
    }
    chosen[{ style, character }] = id;
    return id;
}

ShapingFace* FallbackFonts::face (int id)
{
    const std::scoped_lock guard (lock);
    // The pointer stays good after the lock is released: faces are only ever added, and each is
    // held by its own unique_ptr, which growth of the vector does not move in memory.
    return juce::isPositiveAndBelow (id, (int) faces.size()) ? faces[(size_t) id].get() : nullptr;
}

FcFontSet* FallbackFonts::orderFor (Style style)
{
    auto& sorted = orders[style];
    if (sorted == nullptr)
        sorted = sortedFontsFor (style.first, style.second);
    return sorted.get();
}

// -1 for a file that does not open, as for one past the limit.
int FallbackFonts::faceOf (const juce::String& file, int faceIndex)
{
    const std::pair key { file, faceIndex };
    // Looked up before the limit is tested, so faces already open go on serving new characters
    // once the limit is reached.
    if (const auto known = faceIds.find (key); known != faceIds.end())
        return known->second;

    int id = -1;
    if ((int) faces.size() < maxFaces)
    {
        auto face = std::make_unique<ShapingFace> (file, faceIndex);
        if (face->isOpen())
        {
            // The id is the index the face is about to take.
            id = (int) faces.size();
            faces.push_back (std::move (face));
        }
    }
    faceIds[key] = id;
    return id;
}

FallbackFonts& fallbackFonts()
{
    static FallbackFonts fonts;
    return fonts;
}
