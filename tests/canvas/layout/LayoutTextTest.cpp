#include "canvas/layout/LayoutText.h"
#include "tests/FileFaults.h"

#include <gtest/gtest.h>

// Writing a layout's text: through a hidden temporary file beside the target, which replaces the
// target only once every byte is written.

namespace
{
class LayoutTextWriting : public ::testing::Test
{
protected:
    LayoutTextWriting() { folder.createDirectory(); }
    ~LayoutTextWriting() override { folder.deleteRecursively(); }

    /** What the folder holds besides the target: a failed write leaves nothing behind. */
    juce::String otherFiles() const
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            if (file != target)
                names.add (file.getFileName());
        names.sort (false);
        return names.joinIntoString (", ");
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("writing");
    const juce::File target = folder.getChildFile ("Stage.xml");
};

/** A layout-like text of about 8 KB, marked so that two versions differ throughout. */
juce::String longText (const juce::String& mark)
{
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<SonolumeLayout>\n");
    for (int i = 0; i < 120; ++i)
        text << "  <Widget type=\"keyboard\" uid=\"" << mark << "-" << i << "\"/>\n";
    return text + "</SonolumeLayout>\n";
}

/** The file's bytes as UTF-8 text, carriage returns and all. */
juce::String bytesOf (const juce::File& file)
{
    return file.loadFileAsString();
}
} // namespace

TEST_F (LayoutTextWriting, WritesUtf8WithEveryBareLineFeedAsCrLf)
{
    struct Case { const char* text; const char* stored; };
    const Case cases[] = {
        { "a\nb", "a\r\nb" },
        { "a\r\nb\r\n", "a\r\nb\r\n" },
        { "a\rb\n\n", "a\rb\r\n\r\n" },
        { "Gr\xc3\xbc\xc3\x9f" "e \xe2\x99\xaf\n", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x99\xaf\r\n" },
        { "", "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE (writeTextFile (target, juce::String::fromUTF8 (c.text))) << c.text;
        EXPECT_EQ (bytesOf (target), juce::String::fromUTF8 (c.stored)) << c.text;
        EXPECT_EQ (bytesOf (target).getNumBytesAsUTF8(), std::strlen (c.stored)) << c.text;
        EXPECT_EQ (otherFiles(), "") << c.text;
    }
}

TEST_F (LayoutTextWriting, AWriteThatFailsReportsItAndLeavesTheOldFileWhole)
{
    using FaultGuard = std::shared_ptr<void>;
    struct Fault { const char* name; std::function<FaultGuard (const juce::File& folder)> apply; };
    const Fault faults[] = {
        // JUCE's buffered stream writes such a text in its last flush, whose result it drops.
        { "a write cut short", [] (const juce::File&) { return std::make_shared<filefaults::FileSizeCap> (1024); } },
        { "a read-only folder", [] (const juce::File& f) { return std::make_shared<filefaults::ReadOnlyFolder> (f); } },
    };
    for (const auto& fault : faults)
    {
        const auto old = longText ("old");
        ASSERT_TRUE (writeTextFile (target, old)) << fault.name;
        const auto stored = bytesOf (target);
        {
            const auto guard = fault.apply (folder);
            EXPECT_FALSE (writeTextFile (target, longText ("new"))) << fault.name;
            EXPECT_FALSE (writeTextFile (folder.getChildFile ("Live.xml"), longText ("new"))) << fault.name;
        }
        EXPECT_EQ (bytesOf (target), stored) << fault.name;
        EXPECT_EQ (otherFiles(), "") << fault.name << ": no temporary file, no half-written file";
    }

    // Under the cap a short text is written all the same.
    const filefaults::FileSizeCap cap (1024);
    EXPECT_TRUE (writeTextFile (target, "<SonolumeLayout/>\n"));
    EXPECT_EQ (target.loadFileAsString(), "<SonolumeLayout/>\r\n");
}

TEST_F (LayoutTextWriting, NothingIsWrittenWhereAFolderOrAFileStandsInTheWay)
{
    const auto folderTarget = folder.getChildFile ("Folder.xml");
    ASSERT_TRUE (folderTarget.createDirectory());
    ASSERT_TRUE (writeTextFile (folderTarget.getChildFile ("inside.txt"), "kept"));
    EXPECT_FALSE (writeTextFile (folderTarget, "text"));
    EXPECT_EQ (folderTarget.getChildFile ("inside.txt").loadFileAsString(), "kept");

    ASSERT_TRUE (writeTextFile (target, "a file"));
    EXPECT_FALSE (writeTextFile (target.getChildFile ("Inside.xml"), "text"));
    EXPECT_EQ (target.loadFileAsString(), "a file");
    EXPECT_EQ (otherFiles(), "Folder.xml");
}
