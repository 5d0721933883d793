#pragma once
#include "canvas/layout/LayoutLibrary.h"
#include "canvas/layout/LayoutText.h"

/** The name of the library's layout i: "Café 7", its é one character, or an e and a combining
    acute as an earlier build kept it. */
inline juce::String benchLayoutName (int i, bool lettersAndMarksApart)
{
    return juce::String::fromUTF8 (lettersAndMarksApart ? "Cafe\xcc\x81 " : "Caf\xc3\xa9 ") + juce::String (i);
}

/** That many layouts in the library, each in a file named by its name as typed and recording it,
    as the build that saved it wrote them. */
inline void writeLibraryOfNames (int count, bool lettersAndMarksApart)
{
    const auto folder = presetsFolder().getFullPathName();
    for (int i = 0; i < count; ++i)
    {
        const auto name = benchLayoutName (i, lettersAndMarksApart);
        writeTextFile (juce::File (folder + "/" + name + ".xml"),
                       "<SonolumeLayout layoutName=\"" + name + "\" cols=\"12\" rows=\"8\">"
                       "<Widget type=\"keyboard\" gx=\"0\" gy=\"6\" gw=\"12\" gh=\"2\"/></SonolumeLayout>");
    }
}
