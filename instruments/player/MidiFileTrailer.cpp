#include "instruments/player/MidiFileTrailer.h"

#include <cstring>

namespace
{
using Byte = juce::uint8;

/** The tag that taggers append to any file: 128 bytes from "TAG". */
constexpr size_t id3v1TagSize = 128;

/** What people write after a file: printable characters, tabs and line ends. */
bool isText (Byte byte) noexcept
{
    return (byte >= 0x20 && byte < 0x7f) || byte == '\t' || byte == '\n' || byte == '\r';
}

bool isLetter (Byte byte) noexcept
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

bool isBetweenWords (Byte byte) noexcept
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

/** Letters, digits and the marks that words and names carry ("(c)", "1996.", "Someone's"). */
bool isOfWords (Byte byte) noexcept
{
    return isLetter (byte) || (byte >= '0' && byte <= '9') || (byte != 0 && std::strchr ("()[].,;:!?'\"-&/", byte) != nullptr);
}

/** Two words of letters, a space between them: "ed by". */
constexpr size_t wordPairSize = 5;

bool wordPairAt (const Byte* at) noexcept
{
    return isLetter (at[0]) && isLetter (at[1]) && at[2] == ' ' && isLetter (at[3]) && isLetter (at[4]);
}
} // namespace

bool isPadding (Byte byte) noexcept
{
    return byte == 0x00 || byte == '\n' || byte == '\r' || byte == 0x1a;
}

size_t skipPadding (const Byte* bytes, size_t size, size_t from) noexcept
{
    while (from < size && isPadding (bytes[from]))
        ++from;
    return from;
}

size_t paddingAtTheEnd (const Byte* bytes, size_t size) noexcept
{
    auto start = size;
    while (start > 0 && isPadding (bytes[start - 1]))
        --start;
    return start;
}

MidiFileTrailer::MidiFileTrailer (const Byte* bytes, size_t byteCount) noexcept
    : data (bytes), size (byteCount), beforeTag (byteCount)
{
    if (size >= id3v1TagSize && std::memcmp (data + size - id3v1TagSize, "TAG", 3) == 0)
        beforeTag = size - id3v1TagSize;
    runEnd = paddingAtTheEnd (data, beforeTag);
    runStart = runEnd;
    while (runStart > 0 && isText (data[runStart - 1]))
        --runStart;

    lastWordPair = size;
    for (auto at = runEnd; at >= runStart + wordPairSize; --at)
        if (wordPairAt (data + at - wordPairSize))
        {
            lastWordPair = at - wordPairSize;
            break;
        }
    wordEnd = runStart;
}

bool MidiFileTrailer::textStartsAt (size_t position) noexcept
{
    if (position < runStart || lastWordPair == size || position > lastWordPair || ! isOfWords (data[position]))
        return false;
    // a later position within the word last measured ends with it
    if (position >= wordEnd)
        for (wordEnd = position; wordEnd < runEnd && isOfWords (data[wordEnd]);)
            ++wordEnd;
    return wordEnd == runEnd || isBetweenWords (data[wordEnd]);
}

juce::String MidiFileTrailer::describe (const Byte* bytes, size_t size)
{
    MidiFileTrailer trailer (bytes, size);
    const auto first = skipPadding (bytes, trailer.tagStart(), 0);
    const auto tag = trailer.isTagged() ? "an ID3v1 tag" : "";
    if (first == trailer.tagStart())
        return tag;
    if (! trailer.textStartsAt (first))
        return {};
    return trailer.isTagged() ? juce::String ("text and ") + tag : "text";
}
