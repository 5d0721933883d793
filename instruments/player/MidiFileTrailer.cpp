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

/** A channel event in running status holds three bytes at most: fewer text characters may be
    what a cut left of one. */
constexpr size_t shortestTextDescribed = 3;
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
    : size (byteCount), beforeTag (byteCount)
{
    if (size >= id3v1TagSize && std::memcmp (bytes + size - id3v1TagSize, "TAG", 3) == 0)
        beforeTag = size - id3v1TagSize;
    runEnd = paddingAtTheEnd (bytes, beforeTag);
    runStart = runEnd;
    while (runStart > 0 && isText (bytes[runStart - 1]))
        --runStart;
}

juce::String MidiFileTrailer::describe (const Byte* bytes, size_t size)
{
    MidiFileTrailer trailer (bytes, size);
    const auto first = skipPadding (bytes, trailer.tagStart(), 0);
    const auto tag = trailer.isTagged() ? "an ID3v1 tag" : "";
    if (first == trailer.tagStart())
        return tag;
    if (first < trailer.textStart() || trailer.textEnd() - first < shortestTextDescribed)
        return {};
    return trailer.isTagged() ? juce::String ("text and ") + tag : "text";
}
