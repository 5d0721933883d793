/*
 * Runs its tests from the characters of the name to the file it would land in and returns the
 * first reason found, so the length is measured only on a file name that is not empty.
 */
#include "editor/layout/LayoutNameCheck.h"
#include "canvas/kit/text/CharacterData.h"
#include "canvas/layout/LayoutLibrary.h"

namespace
{
/** Tab, line break and the other C0 and C1 controls: a name holding one is no name to show. */
bool holdsControlCharacter (const juce::String& name)
{
    for (const auto c : name)
        if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            return true;
    return false;
}
} // namespace

juce::String whyLayoutNameIsRefused (const juce::String& name)
{
    const auto kept = layoutName (name);
    if (holdsControlCharacter (kept))
        return "No tabs, line breaks or other control characters";
    if (! holdsLetterDigitOrSymbol (kept))
        return "No letter, digit or symbol";
    const auto fileName = presetFileName (name);
    if (fileName.isEmpty())
        return "No characters a file name can hold";

    // Counted in UTF-8 bytes with the extension, since the limit is in bytes: an é takes two.
    const auto bytes = (int) (fileName + ".xml").getNumBytesAsUTF8();
    if (const auto longest = longestFileNameBytes(); bytes > longest)
        return "Too long for a file name: " + juce::String (bytes) + " bytes, at most " + juce::String (longest);

    // A file already holding the kept name passes, so saving again replaces it.
    if (const auto file = findPresetFile (name); file.existsAsFile())
        if (const auto holder = presetNameInFile (file); holder != kept)
            return "Would replace \"" + holder + "\", which has the same file name";
    return {};
}
