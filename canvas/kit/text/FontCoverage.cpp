/*
 * Reads a font's character map once through FreeType and fontconfig, then answers from the result
 * whether the font has a character. Characters below U+10000 are looked up in a flat bit table,
 * the others in the fontconfig set, which copies of a coverage share.
 */
#include "canvas/kit/text/FontCoverage.h"

// fcfreetype.h needs fontconfig.h before it
#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>

FontCoverage FontCoverage::ofFontData (const void* data, size_t size)
{
    FontCoverage coverage;
    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return coverage;

    FT_Face face = nullptr;
    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) == 0)
    {
        if (auto* characters = FcFreeTypeCharSet (face, nullptr))
        {
            coverage.characters.reset (characters, FcCharSetDestroy);
            coverage.basicPlane.assign (0x10000 / 32, 0);
            FcChar32 page[FC_CHARSET_MAP_SIZE], next = 0;
            // A page is eight words for 256 characters, so the page that starts at 0x400 fills
            // words 32 to 39.
            for (auto first = FcCharSetFirstPage (characters, page, &next); first != FC_CHARSET_DONE && first < 0x10000;
                 first = FcCharSetNextPage (characters, page, &next))
                std::copy (std::begin (page), std::end (page), coverage.basicPlane.begin() + (int) (first / 32));
        }
        FT_Done_Face (face);
    }
    FT_Done_FreeType (library);
    return coverage;
}

bool FontCoverage::holds (juce::juce_wchar character) const noexcept
{
    // U+0041 is bit 1 of word 2. While the table is empty, the question goes on to the set, which
    // is null where nothing was read.
    if (const auto c = (juce::uint32) character; c < 0x10000 && ! basicPlane.empty())
        return ((basicPlane[c / 32] >> (c % 32)) & 1) != 0;
    return characters != nullptr && FcCharSetHasChar (characters.get(), (FcChar32) character) == FcTrue;
}
