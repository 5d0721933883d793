/*
 * Decodes the text form of a plug-in's state, a decimal byte count, a dot and characters of six
 * bits each, and refuses malformed text before any of it reaches JUCE's decoder.
 */
#include "instruments/hosting/PluginStateText.h"

#include <array>
#include <string_view>

namespace
{
constexpr char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
constexpr int maxCountDigits = 12;

constexpr auto inAlphabet = []
{
    std::array<bool, 128> table {};
    for (const auto c : std::string_view (alphabet))
        table[(size_t) c] = true;
    return table;
}();

bool isInAlphabet (juce::juce_wchar c)
{
    return c >= 0 && c < 128 && inAlphabet[(size_t) c];
}
} // namespace

bool decodePluginState (const juce::String& text, juce::MemoryBlock& state)
{
    state.reset();
    const auto dot = text.indexOfChar ('.');
    if (dot < 1 || dot > maxCountDigits)
        return false;

    juce::int64 count = 0;
    for (int i = 0; i < dot; ++i)
    {
        const auto c = text[i];
        if (c < '0' || c > '9')
            return false;
        count = count * 10 + (c - '0');
    }

    juce::int64 characters = 0;
    for (auto p = text.getCharPointer() + (dot + 1); ! p.isEmpty(); ++p, ++characters)
        if (! isInAlphabet (*p))
            return false;

    // Three bytes need 24 bits, so "3." must be followed by at least four characters; the limit of
    // twelve digits keeps count * 8 within 64 bits.
    if (count * 8 > characters * 6)
        return false;

    return state.fromBase64Encoding (text);
}
