#include "engine/support/LogText.h"

namespace
{
/** Control characters, and the format characters that change how the text around them shows:
    zero-width marks, direction marks, embeddings and isolates, separators, byte-order marks,
    and the code points that are no characters. */
bool isNoText (juce::juce_wchar c) noexcept
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || (c >= 0x200b && c <= 0x200f) || (c >= 0x2028 && c <= 0x202e)
        || (c >= 0x2060 && c <= 0x206f) || c == 0xfeff || (c >= 0xfff9 && c <= 0xfffb) || (c & 0xfffe) == 0xfffe
        || (c >= 0xfdd0 && c <= 0xfdef);
}
} // namespace

juce::String textForTheLog (const juce::String& text)
{
    juce::String shown;
    shown.preallocateBytes (text.getNumBytesAsUTF8() + 16);
    for (auto c = text.getCharPointer(); ! c.isEmpty();)
    {
        const auto character = c.getAndAdvance();
        if (! isNoText (character))
            shown += character;
        else if (character < 0x100)
            shown << "\\x" << juce::String::toHexString ((int) character).paddedLeft ('0', 2).toUpperCase();
        else
            shown << "\\u" << juce::String::toHexString ((int) character).paddedLeft ('0', 4).toUpperCase();
    }
    return shown;
}
