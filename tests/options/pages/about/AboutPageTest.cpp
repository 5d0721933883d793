/*
 * Checks how the third-party notices file is found and how the About page offers it. The search is
 * run on temporary folders filled in different ways, and at the end on the built program and
 * plug-in. The page tests point the page at such a temporary module folder and replace its
 * openNotices callback with one that records the file. The page decides at layout whether the
 * button shows, so a test that changes the files has to select the page again or lay it out anew.
 */
#include "options/pages/about/AboutPage.h"
#include "tests/options/OptionsTestSupport.h"

using namespace optionstest;

namespace
{
/** A module folder D and the three places the notices are looked for: D/../Resources, D and
    D/../share/doc/sonolume, in a temporary folder. */
class NoticesFolders
{
public:
    NoticesFolders()
    {
        for (const auto* place : { "Resources", "x86_64-linux", "share/doc/sonolume" })
            root.getChildFile (place).createDirectory();
    }

    ~NoticesFolders() { root.deleteRecursively(); }

    /** The notices' place in that folder below the root. */
    juce::File at (const juce::String& place) const { return root.getChildFile (place).getChildFile (thirdPartyNoticesFileName); }

    // A name not yet in use keeps tests from meeting each other's files. The root has to stay
    // declared before the module folder, which is derived from it.
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("notices", "");
    juce::File module = root.getChildFile ("x86_64-linux");
};

class AboutPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLook();
        panel.setSize (820, 640);
        // Both are set before the page is selected, because the layout that follows already
        // searches the module folder.
        page().moduleFolder = folders.module;
        page().openNotices = [this] (const juce::File& file) { opened.add (file); };
        panel.selectPage (9);
    }

    AboutPage& page()
    {
        auto* found = dynamic_cast<AboutPage*> (panel.getPage (9));
        EXPECT_NE (found, nullptr);
        return *found;
    }

    NoticesFolders folders;
    OptionsPanel panel;
    juce::Array<juce::File> opened;
};
} // namespace

TEST (ThirdPartyNoticesTest, TheCandidatesAreTriedInOrderAndFoldersPassedOver)
{
    // What each place holds: 'f' the file, 'd' a folder of that name, '-' nothing.
    struct Row { const char* held; const char* found; };
    const char* places[] { "Resources", "x86_64-linux", "share/doc/sonolume" };
    // The places are tried from left to right. In "df-" the first holds a folder of the file's
    // name, which is passed over, so the file in x86_64-linux is found. In "d-d" there are only
    // folders, so nothing is.
    for (const auto& row : { Row { "fff", "Resources" }, Row { "-ff", "x86_64-linux" }, Row { "df-", "x86_64-linux" },
                             Row { "ddf", "share/doc/sonolume" }, Row { "--f", "share/doc/sonolume" }, Row { "d-d", "" },
                             Row { "---", "" } })
    {
        SCOPED_TRACE (row.held);
        NoticesFolders folders;
        for (int i = 0; i < 3; ++i)
        {
            if (row.held[i] == 'f')
                folders.at (places[i]).replaceWithText ("notices");
            else if (row.held[i] == 'd')
                folders.at (places[i]).createDirectory();
        }
        // An empty name stands for "not found", which the search reports as a default File.
        const auto expected = juce::String (row.found).isEmpty() ? juce::File() : folders.at (row.found);
        EXPECT_EQ (findThirdPartyNotices (folders.module), expected);
    }
    EXPECT_EQ (findThirdPartyNotices (juce::File()), juce::File());
}

TEST_F (AboutPageTest, TheCreditsHoldOnlyTheFontsLine)
{
    EXPECT_EQ (page().credits.getText(), "Fonts: IBM Plex + Bravura & Petaluma (SIL Open Font License 1.1)");
    EXPECT_TRUE (page().credits.isVisible());
    EXPECT_EQ (page().credits.getJustificationType(), juce::Justification::topLeft);
    // 1.22 * 12 is 14.64, rounded to 15, and with the 12 added the label is 27 px high.
    EXPECT_EQ (page().credits.getHeight(), juce::roundToInt (1.22f * 12.0f) + 12) << "one line";
    const auto& sections = panel.getPageLayout().getSections();
    ASSERT_EQ (sections.size(), 1u);
    EXPECT_EQ (sections[0].title, "Acknowledgments");
    EXPECT_TRUE (sections[0].dividers.empty());
}

TEST_F (AboutPageTest, WithoutANoticesFileThereIsNoButton)
{
    EXPECT_FALSE (page().noticesButton.isVisible());

    folders.at ("Resources").replaceWithText ("notices");
    // Writing the file does not bring the button up by itself. Selecting the page again lays it
    // out and repeats the search.
    panel.selectPage (9);
    auto& button = page().noticesButton;
    ASSERT_TRUE (button.isVisible());
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (page().credits.getX(), page().credits.getBottom(), 190, 34));
    // triggerClick posts the click, so the callback has not run until the messages are flushed.
    button.triggerClick();
    flushMessages();
    EXPECT_EQ (opened, juce::Array<juce::File> { folders.at ("Resources") });
}

TEST_F (AboutPageTest, NoticesDeletedWhileShownMakeTheClickDoNothing)
{
    folders.at ("x86_64-linux").replaceWithText ("notices");
    panel.selectPage (9);
    ASSERT_TRUE (page().noticesButton.isVisible());

    // The button was shown for this file. The click has to search again instead of using what the
    // layout found.
    folders.at ("x86_64-linux").deleteFile();
    folders.at ("Resources").createDirectory(); // a folder of that name opens nothing either
    page().noticesButton.triggerClick();
    flushMessages();
    EXPECT_TRUE (opened.isEmpty());
    EXPECT_TRUE (page().noticesButton.isVisible()) << "until the next layout";
    panel.relayoutKeepingScroll();
    EXPECT_FALSE (page().noticesButton.isVisible());
}

TEST (ThirdPartyNoticesTest, TheBuiltProgramAndBundleFindTheirCopies)
{
    const auto source = juce::File (SONOLUME_NOTICES_SOURCE).loadFileAsString();
    // Also rules out an empty source: a file that cannot be read loads as an empty string, and two
    // of those would pass the comparisons below.
    ASSERT_TRUE (source.contains ("SIL OPEN FONT LICENSE Version 1.1"));

    const juce::File program (SONOLUME_STANDALONE_PROGRAM), plugIn (SONOLUME_VST3_MODULE);
    const auto besideProgram = findThirdPartyNotices (program.getParentDirectory());
    // The program's own folder is the second place tried, so this also needs the first, a
    // Resources folder beside it, to hold no notices.
    EXPECT_EQ (besideProgram, program.getSiblingFile (thirdPartyNoticesFileName));
    EXPECT_EQ (besideProgram.loadFileAsString(), source);

    // The plug-in's module is in the bundle's Contents/x86_64-linux.
    ASSERT_EQ (plugIn.getParentDirectory().getFileName(), "x86_64-linux");
    const auto inBundle = findThirdPartyNotices (plugIn.getParentDirectory());
    // In the bundle the first place matches: Resources lies beside the module's folder, not inside
    // it.
    EXPECT_EQ (inBundle, plugIn.getParentDirectory().getSiblingFile ("Resources").getChildFile (thirdPartyNoticesFileName));
    EXPECT_EQ (inBundle.loadFileAsString(), source);
}
