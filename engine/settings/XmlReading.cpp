#include "engine/settings/XmlReading.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace
{
/** A byte that may start a UTF-8 sequence: the continuation bytes that follow it, the bits of
    the code point it holds, and the smallest code point its sequence may hold. */
struct Utf8Lead
{
    unsigned char first, last;
    int continuations;
    juce::uint32 payloadMask, smallest;
};

// C0, C1 and F5 to FF never lead; E0 and F0 lead overlong forms that the smallest value refuses.
constexpr std::array<Utf8Lead, 4> utf8Leads { {
    { 0x00, 0x7f, 0, 0x7f, 0 },
    { 0xc2, 0xdf, 1, 0x1f, 0x80 },
    { 0xe0, 0xef, 2, 0x0f, 0x800 },
    { 0xf0, 0xf4, 3, 0x07, 0x10000 },
} };

const Utf8Lead* leadOf (unsigned char byte)
{
    for (const auto& lead : utf8Leads)
        if (byte >= lead.first && byte <= lead.last)
            return &lead;
    return nullptr;
}

constexpr std::array<std::string_view, 5> namedEntities { "amp;", "lt;", "gt;", "quot;", "apos;" };

// JUCE's parser reads at most this many digits of a reference.
constexpr size_t maxDecimalDigits = 12;
constexpr size_t maxHexDigits = 8;

bool isCharacterXmlCanHold (juce::uint64 code)
{
    return code >= 1 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
}

/** Whether the text after an '&' is a whole reference to a character: "#" digits ";" or "#x"
    hexadecimal digits ";". */
bool isCharacterReference (std::string_view rest)
{
    if (rest.empty() || rest[0] != '#')
        return false;

    const bool hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
    const auto digitsStart = hex ? (size_t) 2 : (size_t) 1;
    const auto maxDigits = hex ? maxHexDigits : maxDecimalDigits;

    juce::uint64 code = 0;
    size_t digits = 0;
    for (auto at = digitsStart; at < rest.size(); ++at, ++digits)
    {
        const auto c = rest[at];
        if (c == ';')
            return digits > 0 && isCharacterXmlCanHold (code);

        const auto value = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) c)
                               : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (value < 0 || digits == maxDigits)
            return false;
        code = code * (hex ? 16u : 10u) + (juce::uint64) value;
    }
    return false;
}

bool hasOnlyKnownEntities (std::string_view view)
{
    for (auto at = view.find ('&'); at != std::string_view::npos; at = view.find ('&', at + 1))
    {
        const auto rest = view.substr (at + 1);
        const auto named = std::any_of (namedEntities.begin(), namedEntities.end(),
                                        [rest] (std::string_view entity) { return rest.substr (0, entity.size()) == entity; });
        if (! named && ! isCharacterReference (rest))
            return false;
    }
    return true;
}

bool hasNoInstructionInsideAnElement (std::string_view view)
{
    // The first tag that is not a declaration, an instruction, a comment or a DTD opens the
    // root element; from there on an instruction is refused.
    for (auto at = view.find ('<'); at != std::string_view::npos && at + 1 < view.size(); at = view.find ('<', at + 1))
        if (view[at + 1] != '?' && view[at + 1] != '!')
            return view.find ("<?", at) == std::string_view::npos;
    return true;
}
} // namespace

const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, juce::StringRef tag)
{
    // JUCE's own lookup asserts on a match in another case; here any case is fine.
    for (const auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

bool isStrictUtf8 (const char* text, size_t numBytes)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    for (size_t at = 0; at < numBytes;)
    {
        const auto lead = leadOf (bytes[at]);
        if (lead == nullptr || numBytes - at <= (size_t) lead->continuations)
            return false;

        auto code = bytes[at] & lead->payloadMask;
        for (int i = 1; i <= lead->continuations; ++i)
        {
            const auto next = bytes[at + (size_t) i];
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3fu);
        }

        if (code < lead->smallest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        at += (size_t) lead->continuations + 1;
    }
    return true;
}

bool isSafeToParse (const char* text, size_t numBytes)
{
    if (text == nullptr || numBytes > (size_t) std::numeric_limits<int>::max() || ! isStrictUtf8 (text, numBytes))
        return false;

    const std::string_view view (text, numBytes);
    return hasOnlyKnownEntities (view) && hasNoInstructionInsideAnElement (view);
}

std::unique_ptr<juce::XmlElement> parseXmlText (const char* text, size_t numBytes)
{
    if (! isSafeToParse (text, numBytes))
        return nullptr;

    return juce::XmlDocument (juce::String::fromUTF8 (text, (int) numBytes)).getDocumentElement();
}

std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return nullptr;

    return parseXmlText (static_cast<const char*> (bytes.getData()), bytes.getSize());
}
