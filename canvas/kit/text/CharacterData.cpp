/*
 * Answers questions about single characters and whole texts without keeping any state between
 * calls. Normalization and the general categories come from GLib, while default-ignorable
 * characters are looked up in a sorted table here. The text filter asks that lookup about each
 * character in turn.
 */
#include "canvas/kit/text/CharacterData.h"

#include <algorithm>
#include <glib.h>
#include <iterator>

namespace
{
/** The kinds of character that read as nothing on their own. */
constexpr GUnicodeType nothingOnTheirOwn[] = {
    G_UNICODE_NON_SPACING_MARK, G_UNICODE_SPACING_MARK, G_UNICODE_ENCLOSING_MARK,
    G_UNICODE_SPACE_SEPARATOR, G_UNICODE_LINE_SEPARATOR, G_UNICODE_PARAGRAPH_SEPARATOR,
    G_UNICODE_CONTROL, G_UNICODE_FORMAT,
};

struct CodePointRange
{
    // Both ends belong to the range.
    juce::juce_wchar first, last;
};

// Default_Ignorable_Code_Point in Unicode 15's DerivedCoreProperties.txt, in order.
constexpr CodePointRange defaultIgnorables[] = {
    { 0x00AD, 0x00AD }, { 0x034F, 0x034F }, { 0x061C, 0x061C }, { 0x115F, 0x1160 }, { 0x17B4, 0x17B5 },
    { 0x180B, 0x180F }, { 0x200B, 0x200F }, { 0x202A, 0x202E }, { 0x2060, 0x206F }, { 0x3164, 0x3164 },
    { 0xFE00, 0xFE0F }, { 0xFEFF, 0xFEFF }, { 0xFFA0, 0xFFA0 }, { 0xFFF0, 0xFFF8 }, { 0x1BCA0, 0x1BCA3 },
    { 0x1D173, 0x1D17A }, { 0xE0000, 0xE0FFF },
};
} // namespace

juce::String composedForm (const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    // The -1 says the text ends at its null byte. The result is a new buffer, which is copied into
    // a juce::String and then released with g_free.
    auto* composed = g_utf8_normalize (utf8.getAddress(), -1, G_NORMALIZE_NFC);
    if (composed == nullptr)
        return text; // no valid UTF-8, which a juce::String always is
    const auto result = juce::String::fromUTF8 (composed);
    g_free (composed);
    return result;
}

bool holdsLetterDigitOrSymbol (const juce::String& text)
{
    for (const auto c : text)
        if (std::find (std::begin (nothingOnTheirOwn), std::end (nothingOnTheirOwn), g_unichar_type ((gunichar) c)) == std::end (nothingOnTheirOwn))
            return true;
    // Reached for an empty text too, which therefore holds nothing.
    return false;
}

bool isDefaultIgnorable (juce::juce_wchar c)
{
    // Finds the first range that starts after c, so only the one before it can hold c. For 0x200D
    // that is 0x200B to 0x200F, a hit; 0x2010 lands on the same range but lies past its end. The
    // table must stay sorted and free of overlaps.
    const auto after = std::upper_bound (std::begin (defaultIgnorables), std::end (defaultIgnorables), c,
                                         [] (juce::juce_wchar value, const CodePointRange& range) { return value < range.first; });
    return after != std::begin (defaultIgnorables) && c <= std::prev (after)->last;
}

juce::String withoutDefaultIgnorables (const juce::String& text)
{
    juce::String kept;
    kept.preallocateBytes (text.getNumBytesAsUTF8());
    for (const auto c : text)
        if (! isDefaultIgnorable (c))
            kept += c;
    return kept;
}
