#include "editor/layout/LayoutNameCheck.h"
#include "canvas/layout/LayoutLibrary.h"

juce::String whyLayoutNameIsRefused (const juce::String& name)
{
    if (name.trim().isEmpty())
        return {};
    const auto fileName = presetFileName (name);
    if (fileName.isEmpty())
        return "No characters a file name can hold";

    const auto bytes = (int) (fileName + ".xml").getNumBytesAsUTF8();
    if (const auto longest = longestFileNameBytes(); bytes > longest)
        return "Too long for a file name: " + juce::String (bytes) + " bytes, at most " + juce::String (longest);

    if (const auto file = findPresetFile (name); file.existsAsFile())
        if (const auto holder = presetNameInFile (file); holder != name.trim())
            return "Would replace \"" + holder + "\", which has the same file name";
    return {};
}
