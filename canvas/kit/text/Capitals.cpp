#include "canvas/kit/text/Capitals.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace
{
/** The C library's Unicode character table, made once for the process and never freed; none
    where the library has no such locale, and then JUCE's own mapping is used. */
locale_t unicodeCharacters() noexcept
{
    static const locale_t characters = newlocale (LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t> (nullptr));
    return characters;
}
} // namespace

juce::String inCapitals (const juce::String& text)
{
    const auto characters = unicodeCharacters();
    if (characters == static_cast<locale_t> (nullptr))
        return text.toUpperCase();

    juce::String capitals;
    capitals.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        capitals << static_cast<juce::juce_wchar> (towupper_l (static_cast<wint_t> (p.getAndAdvance()), characters));
    return capitals;
}
