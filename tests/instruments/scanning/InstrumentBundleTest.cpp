/*
 * Writes small .vst3 folders under the user's plug-in folder and compares the answer of
 * isInstrumentBundle with the expected one. The first test varies the text and the place of
 * moduleinfo.json in a table, the second puts two contradicting files in one bundle, and the third
 * writes the file in another encoding. The answer leans towards true: a missing, empty or
 * oversized file counts as an instrument.
 */
#include "instruments/scanning/InstrumentBundle.h"

#include <gtest/gtest.h>

TEST (InstrumentBundle, CountsAsAnInstrumentUnlessItsModuleInformationNamesNone)
{
    // Names neither Instrument nor Synth. Several rows share it, so only the size or the folder
    // can explain their different answers.
    const auto effectInfo = juce::String (R"({ "Classes": [ { "Category": "Audio Module Class", "Sub Categories": [ "Fx", "Delay" ] } ] })");
    const struct
    {
        const char* name;
        const char* folder;   // under Contents; null: no module information
        juce::String text;
        bool instrument;
    } rows[] {
        { "no module information", nullptr, {}, true },
        { "an empty file", "Resources", {}, true },
        { "a larger file than 4 MiB", "Resources", effectInfo + juce::String::repeatedString (" ", 4 * 1024 * 1024), true },
        { "an instrument category", "Resources", R"({ "Sub Categories": [ "Instrument", "Synth" ] })", true },
        { "a synth category", "Resources", R"({ "Sub Categories": [ "Synth" ] })", true },
        { "an effect", "Resources", effectInfo, false },
        { "an effect beside Resources", ".", effectInfo, false },
        { "the words without their quote", "Resources", R"({ "Name": "MyInstrument Synthesizer FX" })", false },
        { "the words in other case", "Resources", R"({ "Sub Categories": [ "instrument", "synth" ] })", false },
    };

    for (const auto& row : rows)
    {
        // The row's name becomes the folder's name, so no row sees the files of another: "an
        // effect" gives an-effect.vst3.
        const auto bundle = juce::File ("~/.vst3").getChildFile (juce::String (row.name).replaceCharacter (' ', '-') + ".vst3");
        bundle.getChildFile ("Contents").createDirectory();
        if (row.folder != nullptr)
        {
            // With "." as the folder the file lands in Contents itself.
            const auto info = bundle.getChildFile ("Contents").getChildFile (row.folder).getChildFile ("moduleinfo.json");
            info.getParentDirectory().createDirectory();
            // The row above 4 MiB is the effect's text plus 4194304 spaces, over by the length of
            // that text.
            info.replaceWithText (row.text, false, false, "\n");
        }
        EXPECT_EQ (isInstrumentBundle (bundle.getFullPathName()), row.instrument) << row.name;
    }
}

TEST (InstrumentBundle, ReadsTheResourcesFolderBeforeContents)
{
    const auto bundle = juce::File ("~/.vst3/Both.vst3");
    bundle.getChildFile ("Contents/Resources").createDirectory();
    // The two files disagree, so the answer shows which one was used: Fx in Resources wins and
    // gives false.
    bundle.getChildFile ("Contents/Resources/moduleinfo.json").replaceWithText (R"({ "Sub Categories": [ "Fx" ] })");
    bundle.getChildFile ("Contents/moduleinfo.json").replaceWithText (R"({ "Sub Categories": [ "Instrument" ] })");
    EXPECT_FALSE (isInstrumentBundle (bundle.getFullPathName()));
}

TEST (InstrumentBundle, ReadsModuleInformationWrittenAsUtf16)
{
    for (const auto& [words, instrument] : { std::pair ("[ \"Instrument\" ]", true), std::pair ("[ \"Fx\" ]", false) })
    {
        const auto bundle = juce::File ("~/.vst3/Wide.vst3");
        const auto info = bundle.getChildFile ("Contents/Resources/moduleinfo.json");
        info.getParentDirectory().createDirectory();
        // The two true arguments ask for UTF-16 and a byte order mark. The second pass overwrites
        // the first file, and the two expected answers differ, so a fixed default could not pass
        // both.
        info.replaceWithText (juce::String ("{ \"Sub Categories\": ") + words + " }", true, true, "\n");
        EXPECT_EQ (isInstrumentBundle (bundle.getFullPathName()), instrument) << words;
    }
}
