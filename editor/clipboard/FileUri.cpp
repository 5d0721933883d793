/*
 * Escapes the path byte by byte, so a non-ASCII character becomes one escape for each of its UTF-8
 * bytes.
 */
#include "editor/clipboard/FileUri.h"

namespace
{
constexpr bool isKeptAsIs (unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
        || byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
}
} // namespace

juce::String fileUriForPath (const juce::String& absolutePath)
{
    constexpr const char* hexDigits = "0123456789ABCDEF";
    std::string uri ("file://");

    for (const auto* c = absolutePath.toRawUTF8(); *c != 0; ++c)
    {
        // Where char is signed, a byte above 0x7f would otherwise give a negative table index
        // below.
        const auto byte = (unsigned char) *c;
        if (isKeptAsIs (byte))
        {
            uri += (char) byte;
        }
        else
        {
            // Byte 0xc3 gives 0xc3 >> 4 = 12, "C", and 0xc3 & 15 = 3, "3": "%C3".
            uri += '%';
            uri += hexDigits[byte >> 4];
            uri += hexDigits[byte & 15];
        }
    }

    return juce::String (uri);
}
