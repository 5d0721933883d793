/*
 * Collects the characters of a font held in memory, using FreeType and fontconfig, for holds to
 * test one by one; a font that cannot be read holds none.
 */
#include "canvas/kit/look/FontCoverage.h"

#include <fontconfig/fcfreetype.h>
#include <fontconfig/fontconfig.h>

FontCoverage FontCoverage::ofFontData (const void* data, size_t size)
{
    FontCoverage coverage;
    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return coverage;

    FT_Face face = nullptr;
    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) == 0)
    {
        // The set is an object of its own, so it outlives the face and library closed below.
        if (auto* characters = FcFreeTypeCharSet (face, nullptr))
            coverage.characters.reset (characters, FcCharSetDestroy);
        FT_Done_Face (face);
    }
    FT_Done_FreeType (library);
    return coverage;
}

bool FontCoverage::holds (juce::juce_wchar character) const noexcept
{
    return characters != nullptr && FcCharSetHasChar (characters.get(), (FcChar32) character) == FcTrue;
}
