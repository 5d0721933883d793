/*
 * Opens one font twice, with FreeType for its character map and outlines and with HarfBuzz for
 * shaping, and gives the results of both in ems. The constructors open the FreeType face first and
 * make the HarfBuzz font only when that succeeded; from then on isOpen answers for the two
 * together. glyphFor, outlineOf and characterOf take the lock because they work on the one
 * FreeType face, whose glyph slot is overwritten by each load. shape works on the HarfBuzz font
 * with a buffer made for the call, and takes no lock.
 */
#include "canvas/kit/text/ShapingFace.h"

#include <hb.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace
{
// Points come back in the font's own units and unhinted, so that multiplying by emPerUnit gives an
// outline good for any size.
constexpr FT_Int32 unscaledOutline = FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM;

// Gathers FreeType's walk along an outline, in font units, into a path in ems with y downward.
struct OutlineWalk
{
    juce::Path& path;
    float scale;

    // FreeType's y points up, the path's down: at 1000 units per em, (500, 700) becomes (0.5,
    // -0.7).
    juce::Point<float> at (const FT_Vector* v) const { return { scale * (float) v->x, -scale * (float) v->y }; }

    static OutlineWalk& of (void* user) { return *static_cast<OutlineWalk*> (user); }

    static int moveTo (const FT_Vector* to, void* user)
    {
        auto& walk = of (user);
        // FreeType tells where a contour starts but not where it ends, so each start closes the
        // contour before it; outlineOf closes the last.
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

// Owns the library and the face opened from it. Releasing the library also frees its faces, so the
// face has to go first.
struct ShapingFace::FreeType
{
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

struct ShapingFace::HarfBuzz
{
    // Takes over the caller's reference to the blob and drops it at the end. The face holds a
    // reference to the blob and the font one to the face, so only the font is left to release
    // later. font stays null for empty data or a face without glyphs, which isOpen then reports.
    explicit HarfBuzz (hb_blob_t* blob, int faceIndex)
    {
        if (hb_blob_get_length (blob) > 0)
        {
            auto* face = hb_face_create (blob, (unsigned int) faceIndex);
            if (hb_face_get_glyph_count (face) > 0)
                font = hb_font_create (face);    // scaled to the face's units per em
            hb_face_destroy (face);
        }
        hb_blob_destroy (blob);
    }

    ~HarfBuzz()
    {
        if (font != nullptr)
            hb_font_destroy (font);
    }

    hb_font_t* font = nullptr;
};

ShapingFace::ShapingFace (const juce::String& file, int faceIndex)
    : freeType (std::make_unique<FreeType>())
{
    openFreeType (nullptr, 0, file, faceIndex);
    // harfBuzz is still null here, so isOpen tells only whether FreeType opened the face.
    if (isOpen())
        harfBuzz = std::make_unique<HarfBuzz> (hb_blob_create_from_file (file.toRawUTF8()), faceIndex);
}

ShapingFace::ShapingFace (const void* data, size_t size)
    : freeType (std::make_unique<FreeType>())
{
    openFreeType (data, size, {}, 0);
    // Read-only mode makes the blob point at the caller's bytes instead of copying them.
    if (isOpen())
        harfBuzz = std::make_unique<HarfBuzz> (hb_blob_create (static_cast<const char*> (data), (unsigned int) size, HB_MEMORY_MODE_READONLY, nullptr, nullptr), 0);
}

ShapingFace::~ShapingFace() = default;

void ShapingFace::openFreeType (const void* data, size_t size, const juce::String& file, int faceIndex)
{
    if (FT_Init_FreeType (&freeType->library) != 0)
    {
        freeType->library = nullptr;
        return;
    }
    const auto opened = data != nullptr
        ? FT_New_Memory_Face (freeType->library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &freeType->face)
        : FT_New_Face (freeType->library, file.toRawUTF8(), faceIndex, &freeType->face);
    if (opened != 0)
    {
        freeType->face = nullptr;
        return;
    }

    const auto face = freeType->face;
    // Outlines are scaled by the units per em and characters looked up as Unicode, so a face that
    // lacks either is closed again and left null, as if it had not opened.
    if ((face->face_flags & FT_FACE_FLAG_SCALABLE) == 0 || face->units_per_EM == 0
        || FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0)
    {
        FT_Done_Face (face);
        freeType->face = nullptr;
        return;
    }
    emPerUnit = 1.0f / (float) face->units_per_EM;
}

bool ShapingFace::isOpen() const noexcept
{
    return freeType->face != nullptr && (harfBuzz == nullptr || harfBuzz->font != nullptr);
}

int ShapingFace::glyphFor (juce::juce_wchar character)
{
    const std::scoped_lock guard (lock);
    return isOpen() ? (int) FT_Get_Char_Index (freeType->face, (FT_ULong) character) : 0;
}

bool ShapingFace::outlineOf (int glyph, juce::Path& outline)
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
    // A glyph that draws nothing, such as a space, loads without error and gives false here.
    return ! outline.isEmpty();
}

juce::juce_wchar ShapingFace::characterOf (int glyph)
{
    const std::scoped_lock guard (lock);
    if (! isOpen())
        return 0;
    // The map is walked in rising character order until the index comes back 0. emplace ignores a
    // glyph already entered, so one shared by U+0020 and U+00A0 gives U+0020.
    if (characters.empty())
    {
        FT_UInt index = 0;
        for (auto c = FT_Get_First_Char (freeType->face, &index); index != 0; c = FT_Get_Next_Char (freeType->face, c, &index))
            characters.emplace ((int) index, (juce::juce_wchar) c);    // the first character of a glyph stays
    }
    const auto found = characters.find (glyph);
    return found != characters.end() ? found->second : 0;
}

std::vector<ShapingFace::Glyph> ShapingFace::shape (std::u32string_view text, int start, int count, bool rightToLeft,
                                                    bool kerningAndLigatures) const
{
    std::vector<Glyph> glyphs;
    if (! isOpen() || harfBuzz == nullptr || count <= 0)
        return glyphs;

    auto* buffer = hb_buffer_create();
    // The whole line goes in with the run marked out in it, so HarfBuzz sees the neighbouring
    // characters. Cluster numbers then count from the start of the line, not of the run: a run
    // that starts at 5 has clusters from 5 up.
    hb_buffer_add_utf32 (buffer, reinterpret_cast<const uint32_t*> (text.data()), (int) text.size(), (unsigned int) start, count);
    // Set before the guess, which fills in only what is still unset: the script, from the run's
    // characters, and the language.
    hb_buffer_set_direction (buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties (buffer);
    // Only a run that touches an end of the line is flagged there: in a line of 10 characters, a
    // run of 4 from 6 gets the end flag alone.
    hb_buffer_set_flags (buffer, (hb_buffer_flags_t) ((start == 0 ? HB_BUFFER_FLAG_BOT : 0)
                                                      | (start + count == (int) text.size() ? HB_BUFFER_FLAG_EOT : 0)));

    // Made on first use and shared by all faces. Only these four features are turned off; those a
    // script needs, such as joined forms and mark placement, stay on.
    static const auto plainFeatures = []
    {
        std::vector<hb_feature_t> features;
        for (const auto* name : { "-kern", "-liga", "-clig", "-calt" })
        {
            hb_feature_t feature;
            if (hb_feature_from_string (name, -1, &feature))
                features.push_back (feature);
        }
        return features;
    }();
    hb_shape (harfBuzz->font, buffer, kerningAndLigatures ? nullptr : plainFeatures.data(),
              kerningAndLigatures ? 0 : (unsigned int) plainFeatures.size());

    unsigned int length = 0;
    const auto* infos = hb_buffer_get_glyph_infos (buffer, &length);
    const auto* positions = hb_buffer_get_glyph_positions (buffer, &length);
    glyphs.reserve (length);
    // After shaping, codepoint holds the glyph's index and no longer a character. The font keeps
    // HarfBuzz's default scale, its units per em, so emPerUnit turns positions into ems; y changes
    // sign because HarfBuzz's points up.
    for (unsigned int i = 0; i < length; ++i)
        glyphs.push_back ({ (int) infos[i].codepoint, (int) infos[i].cluster, emPerUnit * (float) positions[i].x_advance,
                            emPerUnit * (float) positions[i].x_offset, -emPerUnit * (float) positions[i].y_offset });
    hb_buffer_destroy (buffer);
    return glyphs;
}
