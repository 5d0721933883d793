/*
 * Builds small trees of .sfz files under the temporary home, asks for the internal instruments
 * found in two root folders, and compares the answer as plain text with what each row expects. The
 * roots are passed in order of preference, and the synth heads the list even when nothing is
 * found. A second test checks which two roots the program itself uses, and in which order.
 */
#include "instruments/sampled/InternalInstruments.h"
#include "tests/SampleFixtures.h"

#include <gtest/gtest.h>

namespace
{
/** The test's temporary home, set up by main. */
juce::File userHome()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

// Gives one line per entry, "id | name | path", with "-" for an entry that has no file, as the
// synth. Paths are relative to the home, so a file of the second case starts with "case1/".
juce::String describe (const juce::Array<InternalInstrumentEntry>& entries)
{
    juce::StringArray lines;
    for (const auto& entry : entries)
        lines.add (entry.id + " | " + entry.displayName + " | "
                   + (entry.sfzFile == juce::File() ? juce::String ("-") : entry.sfzFile.getRelativePathFrom (userHome())));
    return lines.joinIntoString ("\n");
}
} // namespace

TEST (InternalInstruments, SynthFirstThenEachInstrumentFromTheFirstRootThatHoldsIt)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> files;
        const char* expected;
    };
    const Case cases[] {
        { "no folders", {}, "synth | Synth | -" },
        { "one instrument in the second root",
          { "second/E-Pianos/Pianet T/Pianet T.sfz" },
          "synth | Synth | -\npianet | Pianet T | second/E-Pianos/Pianet T/Pianet T.sfz" },
        { "both roots: the first wins; table order, not root order",
          { "second/E-Pianos/CP80/CP80.sfz", "first/E-Pianos/CP80/CP80.sfz",
            "first/E-Pianos/Wurlitzer EP200/Wurlitzer EP200.sfz", "second/E-Pianos/Pianet T/Pianet T.sfz" },
          "synth | Synth | -\ncp80 | CP80 El. Grand | first/E-Pianos/CP80/CP80.sfz\n"
          "wurlitzer | Wurlitzer EP200 | first/E-Pianos/Wurlitzer EP200/Wurlitzer EP200.sfz\n"
          "pianet | Pianet T | second/E-Pianos/Pianet T/Pianet T.sfz" },
        { "a folder in place of the file, and other names, are not instruments",
          { "first/E-Pianos/CP80/CP80.sfz/inner.txt", "first/E-Pianos/CP80/cp80.sfz", "first/E-Pianos/Rhodes/Rhodes.sfz" },
          "synth | Synth | -" },
    };

    int index = 0;
    for (const auto& row : cases)
    {
        // A folder of its own for each row keeps the files of earlier rows out of its result.
        const auto folder = userHome().getChildFile ("case" + juce::String (index++));
        // A row without files writes nothing, so its two roots do not exist at all.
        for (const auto* file : row.files)
            testsupport::writeText (folder.getChildFile (file), "<region> sample=x.wav");

        const auto entries = listInternalInstruments ({ folder.getChildFile ("first"), folder.getChildFile ("second") });
        juce::StringArray expected;
        expected.addLines (row.expected);
        // Takes "case1/" and the like out of the paths, so that the expected text need not know
        // the row's number.
        auto text = describe (entries).replace (folder.getFileName() + "/", "");
        EXPECT_EQ (text, expected.joinIntoString ("\n")) << row.what;
    }
}

TEST (InternalInstruments, ProgramLooksBesideItselfThenInTheDataFolder)
{
    const auto roots = internalInstrumentRoots();
    // Stops here on a wrong size, since both roots are indexed below.
    ASSERT_EQ (roots.size(), 2);
    EXPECT_EQ (roots[0].getFullPathName(),
               juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("Instruments").getFullPathName());
    EXPECT_EQ (roots[1].getFullPathName(), userHome().getChildFile (".config/Sonolume/Instruments").getFullPathName());
}
