/*
 * Pins down what three files in the data folder hold: the plug-in list as XML, the pedal's lines
 * as UTF-16 and the loading marker as bare UTF-8. The tests let the production code write a file,
 * compare the text or bytes on disk, then read it back through that code. The list is also read
 * with xmllint, so its form does not rest on JUCE's parser alone. A new instrument stands for the
 * next start, because initialise() is where the list is read. The paths are fixed, so a case must
 * clear what an earlier one left there.
 */
#include "instruments/hosting/DeadMansPedal.h"
#include "instruments/hosting/PluginFiles.h"
#include "tests/Xmllint.h"
#include "tests/instruments/hosting/HostingTestSupport.h"

#include <gtest/gtest.h>

using hostingtest::HostedInstrument;

namespace
{
juce::MemoryBlock bytesOf (const juce::File& file)
{
    // A file that cannot be read leaves the block empty, so the comparison with the expected bytes
    // fails.
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

/** The text as UTF-16LE with a byte-order mark, as the pedal is expected on disk. */
juce::MemoryBlock utf16WithMark (const juce::String& text)
{
    // The length of 2 keeps the literal's closing zero out. FF FE is the mark U+FEFF with its low
    // byte first.
    juce::MemoryBlock block ("\xff\xfe", 2);
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        // One 16-bit unit per character is enough up to U+FFFF; surrogate pairs are not built
        // here. The ë of the test path is U+00EB and becomes the bytes eb 00.
        const auto c = (juce::uint16) *p;
        const char pair[] { (char) (c & 0xff), (char) (c >> 8) };
        block.append (pair, 2);
    }
    return block;
}

/** What xmllint reads at the path of the file. */
juce::String xpath (const juce::File& file, const juce::String& path)
{
    return testsupport::runXmllint ({ "--xpath", path, file.getFullPathName() }).trim();
}

// Unlike HostedInstrument this adds no fake format and no plug-ins, so the types it knows in these
// tests come from the list file.
std::unique_ptr<ExternalInstrument> freshInstrument()
{
    ensureLogging();
    auto instrument = std::make_unique<ExternalInstrument>();
    instrument->initialise();
    return instrument;
}
} // namespace

//==============================================================================
TEST (PluginList, IsWrittenAsJuceWritesItWithTheScanFlag)
{
    HostedInstrument hosted;
    auto& list = hosted.instrument->knownPlugins;
    hosted.addFake ("Alpha");
    hosted.addFake (juce::String::fromUTF8 ("B\xc3\xa9ta"));
    list.addToBlacklist ("/opt/vst3/Broken.vst3");

    hosted.instrument->savePluginList (true);
    EXPECT_TRUE (hosted.instrument->scanCompleted);

    const auto file = pluginListFile();
    EXPECT_EQ (file, getDataFolder().getChildFile ("pluginList.xml"));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    // A CR LF holds one LF, so equal counts mean that no LF stands without its CR.
    EXPECT_EQ (hostingtest::countOf (text, "\n"), hostingtest::countOf (text, "\r\n")) << "every line ends in CR LF";
    EXPECT_TRUE (text.endsWith ("</KNOWNPLUGINS>\r\n"));

    // The list's own XML knows nothing of the flag, so it is added to the root here before the
    // whole texts are compared.
    auto expected = list.createXml();
    expected->setAttribute ("sonolumeScanCompleted", 1);
    EXPECT_EQ (text, expected->toString()) << "JUCE's default text format";

    EXPECT_EQ (xpath (file, "string(/KNOWNPLUGINS/@sonolumeScanCompleted)"), "1");
    // The blacklisted file has an element of its own kind and does not count as a plug-in.
    EXPECT_EQ (xpath (file, "count(/KNOWNPLUGINS/PLUGIN)"), "2");
    EXPECT_EQ (xpath (file, "string(/KNOWNPLUGINS/BLACKLISTED/@id)"), "/opt/vst3/Broken.vst3");
    EXPECT_EQ (xpath (file, "string(/KNOWNPLUGINS/PLUGIN[@format='Fake'][1]/@name)"),
               juce::String::fromUTF8 ("B\xc3\xa9ta")) << "the list's order: JUCE puts new types first";

    // What the next start reads back.
    auto next = freshInstrument();
    EXPECT_TRUE (next->scanCompleted);
    ASSERT_EQ (next->knownPlugins.getNumTypes(), 2);
    // The lookup goes by fileOrIdentifier, which FakeInstance fills with "fake:" and the name.
    for (const auto& name : { juce::String ("Alpha"), juce::String::fromUTF8 ("B\xc3\xa9ta") })
        EXPECT_NE (next->knownPlugins.getTypeForFile ("fake:" + name), nullptr) << name;
    EXPECT_TRUE (next->knownPlugins.getBlacklistedFiles().contains ("/opt/vst3/Broken.vst3"));

    next->savePluginList (false);
    EXPECT_FALSE (next->scanCompleted);
    // The 0 has to be written out: a list without the attribute is read as completed, as the table
    // of broken files below expects.
    EXPECT_EQ (xpath (file, "string(/KNOWNPLUGINS/@sonolumeScanCompleted)"), "0");
    EXPECT_FALSE (freshInstrument()->scanCompleted);
}

TEST (PluginList, AnEmptyListStillWritesItsRootAndFlag)
{
    auto instrument = freshInstrument();
    instrument->savePluginList (true);
    const auto text = pluginListFile().loadFileAsString();
    // The self-closed root also shows that nothing was read in before: with a type or a
    // blacklisted file it would have children.
    EXPECT_TRUE (text.contains ("<KNOWNPLUGINS sonolumeScanCompleted=\"1\"/>")) << text;
}

TEST (PluginList, ReadingMissingOrBrokenFilesLeavesAnEmptyListNotCompleted)
{
    // The flag counts only when the whole file parses: the text that is cut short already carries
    // a 1 and still gives no types and no completion. A list that parses without the flag counts
    // as completed, one with a 0 does not.
    const struct
    {
        const char* name;
        const char* text;   // null: no file; "/": a folder
        int types;
        bool completed;
    } cases[] {
        { "missing", nullptr, 0, false },
        { "a folder", "/", 0, false },
        { "not XML", "KNOWNPLUGINS", 0, false },
        { "cut short", "<KNOWNPLUGINS sonolumeScanCompleted=\"1\"><PLUGIN name=\"A\"", 0, false },
        { "not UTF-8", "<KNOWNPLUGINS sonolumeScanCompleted=\"1\" x=\"\xff\"/>", 0, false },
        { "written before the flag", "<KNOWNPLUGINS><PLUGIN name=\"A\" format=\"VST3\" category=\"Synth\" manufacturer=\"M\" "
                                     "version=\"1\" file=\"/a.vst3\" uniqueId=\"1\" isInstrument=\"1\"/></KNOWNPLUGINS>", 1, true },
        { "an interrupted scan", "<KNOWNPLUGINS sonolumeScanCompleted=\"0\"/>", 0, false },
    };

    for (const auto& c : cases)
    {
        const auto file = pluginListFile();
        // The round before may have left a folder at this path, which could not be replaced with
        // data.
        file.deleteRecursively();
        if (c.text != nullptr && juce::String (c.text) == "/")
            file.createDirectory();
        else if (c.text != nullptr)
            file.replaceWithData (c.text, std::strlen (c.text));

        // Created only once the file is in place, since the list is read during initialise().
        auto instrument = freshInstrument();
        EXPECT_EQ (instrument->knownPlugins.getNumTypes(), c.types) << c.name;
        EXPECT_EQ (instrument->scanCompleted, c.completed) << c.name;
    }
    // The last case leaves a list behind; without this a later reader would find it.
    pluginListFile().deleteRecursively();
}

//==============================================================================
TEST (DeadMansPedal, IsUtf16WithMarkAndCrLfBetweenLines)
{
    const auto file = deadMansPedalFile();
    EXPECT_EQ (file, getDataFolder().getChildFile ("deadMansPedal.txt"));

    DeadMansPedal pedal (file);
    const auto accented = juce::String::fromUTF8 ("/home/Zo\xc3\xab/.vst3/\xc3\x89tude.vst3");
    pedal.markStarted ("/a.vst3");
    // Nothing is saved explicitly: marking a file as started has already written it to disk.
    EXPECT_EQ (bytesOf (file), utf16WithMark ("/a.vst3")) << "no line break after the last line";

    pedal.markStarted (accented);
    pedal.markStarted ("/b.vst3");
    pedal.markStarted ("/a.vst3");   // moves to the end
    // "/a.vst3" was the first line; marking it again leaves one copy, now behind the two others.
    EXPECT_EQ (pedal.getLines(), juce::StringArray (accented, "/b.vst3", "/a.vst3"));
    EXPECT_EQ (bytesOf (file), utf16WithMark (accented + "\r\n/b.vst3\r\n/a.vst3"));

    pedal.markFinished ("/b.vst3");
    EXPECT_EQ (DeadMansPedal::readLines (file), juce::StringArray (accented, "/a.vst3"));
}

TEST (DeadMansPedal, ReadsAnyLineEndsDropsBlankLinesAndForgetsEveryCopyOfAFile)
{
    const auto file = deadMansPedalFile();
    file.replaceWithText ("/x.vst3\r\n\r\n   \n/y.vst3\r/x.vst3\n\t\n", true, true, nullptr);
    // The lines split at CR LF, CR and LF alike. Empty lines and those of spaces or a tab go,
    // while the second "/x.vst3" stays: reading does not remove duplicates.
    EXPECT_EQ (DeadMansPedal::readLines (file), juce::StringArray ({ "/x.vst3", "/y.vst3", "/x.vst3" }));

    DeadMansPedal pedal (file);
    pedal.read();
    // One call takes out both copies of "/x.vst3", so only "/y.vst3" is left to write.
    pedal.markFinished ("/x.vst3");
    EXPECT_EQ (bytesOf (file), utf16WithMark ("/y.vst3"));

    // Without the mark the file is plain UTF-8, which the reader accepts too.
    file.replaceWithText ("/utf8.vst3\n", false, false, nullptr);
    EXPECT_EQ (DeadMansPedal::readLines (file), juce::StringArray ({ "/utf8.vst3" }));
    file.deleteFile();
    EXPECT_TRUE (DeadMansPedal::readLines (file).isEmpty());
}

//==============================================================================
TEST (LoadingMarker, HoldsTheNameAloneAndIsComparedTrimmed)
{
    const auto file = loadingMarkerFile();
    EXPECT_EQ (file, getDataFolder().getChildFile ("loadingPlugin.txt"));

    juce::String name;
    EXPECT_FALSE (readLoadingMarker (name));

    const auto accented = juce::String::fromUTF8 ("Synth \xc3\xa0 vent");
    writeLoadingMarker (accented);
    EXPECT_EQ (bytesOf (file), juce::MemoryBlock (accented.toRawUTF8(), accented.getNumBytesAsUTF8())) << "no mark, no line end";
    ASSERT_TRUE (readLoadingMarker (name));
    EXPECT_EQ (name, accented);

    // The texts differ only in the white space around the name; the space inside it has to survive
    // the trimming.
    for (const auto* written : { "  Fixture Synth \r\n", "\tFixture Synth\n", "Fixture Synth" })
    {
        file.replaceWithText (written, false, false, nullptr);
        ASSERT_TRUE (readLoadingMarker (name));
        EXPECT_EQ (name, "Fixture Synth") << written;
    }

    deleteLoadingMarker();
    EXPECT_FALSE (file.exists());
}
