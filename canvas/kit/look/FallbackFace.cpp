/*
 * Reads glyph numbers, advances and outlines from one font file through FreeType, scaling font
 * units to ems with emPerUnit. The constructor ends with either a scalable face whose Unicode map
 * is selected or a null face, for which the readers answer 0 or false. Each reader holds the lock
 * throughout, since FreeType loads a glyph into a slot that belongs to the face and outlineOf goes
 * on reading it there.
 */
#include "canvas/kit/look/FallbackFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

namespace
{
// Without scaling, FreeType answers in font units and needs no pixel size set on the face.
constexpr FT_Int32 unscaledOutline = FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM;

// Gathers FreeType's walk along an outline, in font units, into a path in ems with y downward.
struct OutlineWalk
{
    juce::Path& path;
    float scale;

    // Fonts count y upward and JUCE downward: at 1000 units per em, (500, 700) becomes (0.5,
    // -0.7).
    juce::Point<float> at (const FT_Vector* v) const { return { scale * (float) v->x, -scale * (float) v->y }; }

    static OutlineWalk& of (void* user) { return *static_cast<OutlineWalk*> (user); }

    static int moveTo (const FT_Vector* to, void* user)
    {
        auto& walk = of (user);
        // FreeType does not announce the end of a contour, so the next one closes it; outlineOf
        // closes the last.
        walk.path.closeSubPath();
        walk.path.startNewSubPath (walk.at (to));
        return 0;
    }

    static int lineTo (const FT_Vector* to, void* user)
    {
        auto& walk = of (user);
        walk.path.lineTo (walk.at (to));
        return 0;
    }

    static int conicTo (const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto& walk = of (user);
        walk.path.quadraticTo (walk.at (control), walk.at (to));
        return 0;
    }

    static int cubicTo (const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
    {
        auto& walk = of (user);
        walk.path.cubicTo (walk.at (control1), walk.at (control2), walk.at (to));
        return 0;
    }
};
} // namespace

struct FallbackFace::FreeType
{
    // The face belongs to the library and must go first; either may be null after a failed
    // opening.
    ~FreeType()
    {
        if (face != nullptr)
            FT_Done_Face (face);
        if (library != nullptr)
            FT_Done_FreeType (library);
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

FallbackFace::FallbackFace (const juce::String& file, int faceIndex)
    : freeType (std::make_unique<FreeType>())
{
    if (FT_Init_FreeType (&freeType->library) != 0)
    {
        freeType->library = nullptr;
        return;
    }
    if (FT_New_Face (freeType->library, file.toRawUTF8(), faceIndex, &freeType->face) != 0)
    {
        freeType->face = nullptr;
        return;
    }

    const auto face = freeType->face;
    if ((face->face_flags & FT_FACE_FLAG_SCALABLE) == 0 || face->units_per_EM == 0
        || FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0)
    {
        // The face opened but is unusable. It is set to null as well, because isOpen() tests that
        // pointer and the destructor would otherwise release it twice.
        FT_Done_Face (face);
        freeType->face = nullptr;
        return;
    }
    emPerUnit = 1.0f / (float) face->units_per_EM;
}

// Defined here because the unique_ptr needs the complete FreeType struct to delete it.
FallbackFace::~FallbackFace() = default;

bool FallbackFace::isOpen() const noexcept
{
    return freeType->face != nullptr;
}

int FallbackFace::glyphFor (juce::juce_wchar character)
{
    const std::scoped_lock guard (lock);
    return isOpen() ? (int) FT_Get_Char_Index (freeType->face, (FT_ULong) character) : 0;
}

float FallbackFace::advanceOf (int glyph)
{
    const std::scoped_lock guard (lock);
    FT_Fixed advance = 0;
    if (! isOpen() || FT_Get_Advance (freeType->face, (FT_UInt) glyph, unscaledOutline, &advance) != 0)
        return 0.0f;
    // Unscaled advances are plain font units, not 16.16 fixed point: 600 of 1000 units give 0.6.
    return emPerUnit * (float) advance;
}

bool FallbackFace::outlineOf (int glyph, juce::Path& outline)
{
    const std::scoped_lock guard (lock);
    outline.clear();
    if (! isOpen() || FT_Load_Glyph (freeType->face, (FT_UInt) glyph, unscaledOutline) != 0
        || freeType->face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;

    OutlineWalk walk { outline, emPerUnit };
    const FT_Outline_Funcs steps { &OutlineWalk::moveTo, &OutlineWalk::lineTo, &OutlineWalk::conicTo, &OutlineWalk::cubicTo, 0, 0 };
    if (FT_Outline_Decompose (&freeType->face->glyph->outline, &steps, &walk) != 0)
    {
        outline.clear();
        return false;
    }
    outline.closeSubPath();
    // A blank glyph, such as a space, decomposes without error into an empty path and counts as
    // having no outline.
    return ! outline.isEmpty();
}
