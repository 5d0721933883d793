/*
 * Decodes a file's bytes into a string by first looking at its byte-order mark. Marked UTF-16 is
 * converted unit by unit; anything else is split at white space, and each word is kept as UTF-8 or
 * converted from Latin-1. Both ways build valid UTF-8 in a std::string, which is turned into a
 * juce::String only at the end.
 */
#include "instruments/player/FileText.h"

#include <algorithm>
#include <string>

namespace
{
using Byte = juce::uint8;

void appendCharacter (std::string& utf8, juce::juce_wchar character)
{
    // Four bytes hold the longest UTF-8 character. No terminator is written, so the length comes
    // from how far the writer moved.
    char encoded[4];
    juce::CharPointer_UTF8 writer (encoded);
    writer.write (character);
    utf8.append (encoded, (size_t) (writer.getAddress() - encoded));
}

/** The length of the UTF-8 character the bytes start with, or 0 where they start none: no
    overlong form, no surrogate and nothing past U+10FFFF, as UTF-8 is defined (JUCE's own check
    lets these pass). */
size_t utf8CharacterLength (const Byte* bytes, size_t left) noexcept
{
    const auto lead = bytes[0];
    if (lead < 0x80)
        return 1;
    // The lead byte gives the length. 0xc3 0xa9 is one character of two bytes, but a lone 0xe9
    // asks for three and is refused for lack of them.
    const size_t length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
    if (length == 0 || left < length)
        return 0;
    for (size_t i = 1; i < length; ++i)
        if ((bytes[i] & 0xc0) != 0x80)
            return 0;
    // After these four leads the second byte has a narrower range: 0xe0 and 0xf0 could otherwise
    // start overlong forms, 0xed a surrogate and 0xf4 a value past U+10FFFF.
    const auto second = bytes[1];
    if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second > 0x9f) || (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second > 0x8f))
        return 0;
    return length;
}

bool isUtf8 (const Byte* bytes, size_t size) noexcept
{
    for (size_t at = 0; at < size;)
    {
        const auto length = utf8CharacterLength (bytes + at, size - at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

/** Between words: no byte of a UTF-8 character other than its own. */
bool isSpace (Byte byte) noexcept
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v' || byte == '\f';
}

// Judges each word alone, so one Latin-1 name does not change how its UTF-8 neighbours are read. A
// Latin-1 byte equals its code point: 0xe9 is U+00E9 and is written as 0xc3 0xa9.
std::string eachWordAsUtf8OrLatin1 (const Byte* bytes, size_t size)
{
    std::string utf8;
    utf8.reserve (size);
    for (size_t start = 0; start < size;)
    {
        auto end = start;
        while (end < size && ! isSpace (bytes[end]))
            ++end;
        if (isUtf8 (bytes + start, end - start))
            utf8.append (reinterpret_cast<const char*> (bytes + start), end - start);
        else
            for (auto at = start; at < end; ++at)
                appendCharacter (utf8, bytes[at]);
        // White space is copied unchanged. Each round takes a word, the space after it or both, so
        // the loop always advances.
        for (; end < size && isSpace (bytes[end]); ++end)
            utf8 += (char) bytes[end];
        start = end;
    }
    return utf8;
}

/** UTF-16 after its mark: a surrogate without its pair reads as U+FFFD, as a decoder replaces
    what it cannot read. */
std::string utf16AsUtf8 (const Byte* bytes, size_t size, bool littleEndian)
{
    const auto unitAt = [&] (size_t at) -> juce::juce_wchar
    { return littleEndian ? bytes[at] | (bytes[at + 1] << 8) : (bytes[at] << 8) | bytes[at + 1]; };
    const auto isHigh = [] (juce::juce_wchar unit) { return unit >= 0xd800 && unit <= 0xdbff; };
    const auto isLow = [] (juce::juce_wchar unit) { return unit >= 0xdc00 && unit <= 0xdfff; };

    std::string utf8;
    utf8.reserve (size);
    // Starts behind the two-byte mark; an odd byte at the end is left out.
    for (size_t at = 2; at + 1 < size; at += 2)
    {
        auto character = unitAt (at);
        // The end is a whole zero unit, since a single zero byte is half of every ASCII character
        // here.
        if (character == 0)
            break;
        if (isHigh (character) && at + 3 < size && isLow (unitAt (at + 2)))
        {
            // 0xd83d 0xde00 gives 0x10000 + 0xf400 + 0x200 = U+1F600. The extra step then passes
            // over the low surrogate.
            character = 0x10000 + ((character - 0xd800) << 10) + (unitAt (at + 2) - 0xdc00);
            at += 2;
        }
        else if (isHigh (character) || isLow (character))
        {
            character = 0xfffd;
        }
        appendCharacter (utf8, character);
    }
    return utf8;
}

bool startsWith (const Byte* bytes, size_t size, std::initializer_list<Byte> mark) noexcept
{
    return size >= mark.size() && std::equal (mark.begin(), mark.end(), bytes);
}
} // namespace

juce::String decodeFileText (const Byte* bytes, size_t size)
{
    std::string utf8;
    if (startsWith (bytes, size, { 0xff, 0xfe }) || startsWith (bytes, size, { 0xfe, 0xff }))
    {
        utf8 = utf16AsUtf8 (bytes, size, bytes[0] == 0xff);
    }
    else
    {
        const auto mark = startsWith (bytes, size, { 0xef, 0xbb, 0xbf }) ? size_t { 3 } : size_t { 0 };
        // Cut at the first zero byte before decoding, so nothing behind it affects the last word.
        const auto* end = std::find (bytes + mark, bytes + size, 0);
        utf8 = eachWordAsUtf8OrLatin1 (bytes + mark, (size_t) (end - bytes - (std::ptrdiff_t) mark));
    }
    return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
}
