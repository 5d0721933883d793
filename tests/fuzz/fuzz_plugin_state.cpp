#include "instruments/hosting/PluginStateText.h"

#include <cstdint>
#include <cstdlib>

// Hands arbitrary text to the reader of a hosted plug-in's saved state, as an attribute of a
// layout or project would: it may refuse it, but never crash, and what it decodes fits the text.

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto* text = reinterpret_cast<const char*> (data);
    // Attribute text always reaches the reader as valid UTF-8.
    if (size > 100000 || ! juce::CharPointer_UTF8::isValidString (text, (int) size))
        return 0;

    const auto attribute = juce::String::fromUTF8 (text, (int) size);
    juce::MemoryBlock state;
    const auto decoded = decodePluginState (attribute, state);
    if (decoded ? state.getSize() * 8 > (size_t) attribute.length() * 6 : state.getSize() != 0)
        std::abort();
    return 0;
}
