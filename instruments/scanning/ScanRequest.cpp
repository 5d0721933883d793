/*
 * Packs a scan request into bytes and reads it back, accepting nothing but the exact form. One
 * position moves past each name in turn; what remains after the second must be nothing or exactly
 * a four-byte budget.
 */
#include "instruments/scanning/ScanRequest.h"
#include "engine/settings/XmlReading.h"

namespace
{
void appendText (juce::MemoryBlock& message, const juce::String& text)
{
    // The extra byte is the string's own terminating 0, which separates the fields.
    message.append (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
}

/** The text up to the next 0 byte, moving past that byte; none when there is no 0 byte or the
    text is empty or not strict UTF-8. */
std::optional<juce::String> readText (const char* bytes, size_t size, size_t& at)
{
    if (at >= size)
        return std::nullopt;

    const auto* start = bytes + at;
    // The search is bounded by the bytes left, so an unterminated name is refused instead of read
    // past the message's end.
    const auto* end = static_cast<const char*> (std::memchr (start, 0, size - at));
    if (end == nullptr || end == start || ! isStrictUtf8 (start, (size_t) (end - start)))
        return std::nullopt;

    // For "VST3" at position 0 the 0 byte is at 4, so the next field starts at 5.
    at += (size_t) (end - start) + 1;
    return juce::String::fromUTF8 (start, (int) (end - start));
}
} // namespace

juce::MemoryBlock ScanRequest::toMessage() const
{
    juce::MemoryBlock message;
    appendText (message, formatName);
    appendText (message, identifier);
    if (budgetMs.has_value())
    {
        // A budget of 31500 (0x7B0C) goes out as the bytes 0C 7B 00 00 on every machine.
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian ((juce::uint32) *budgetMs);
        message.append (&littleEndian, sizeof (littleEndian));
    }
    return message;
}

std::optional<ScanRequest> ScanRequest::fromMessage (const juce::MemoryBlock& message)
{
    const auto* bytes = static_cast<const char*> (message.getData());
    const auto size = message.getSize();
    size_t at = 0;

    const auto formatName = readText (bytes, size, at);
    if (! formatName.has_value())
        return std::nullopt;
    const auto identifier = readText (bytes, size, at);
    if (! identifier.has_value())
        return std::nullopt;

    ScanRequest request { *formatName, *identifier, std::nullopt };
    if (at == size)
        return request;

    if (size - at != sizeof (juce::int32))
        return std::nullopt;

    // The cast brings the sign back, so a number with its top bit set turns negative and is
    // refused below.
    const auto budget = (int) juce::ByteOrder::littleEndianInt (bytes + at);
    if (budget < 0)
        return std::nullopt;

    request.budgetMs = budget;
    return request;
}

bool ScanRequest::isAnsweredBy (const juce::PluginDescription& description) const
{
    return description.fileOrIdentifier == identifier && description.pluginFormatName == formatName;
}
