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
} // namespace

juce::String composedForm (const juce::String& text)
{
    const auto utf8 = text.toUTF8();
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
    return false;
}
