#include "engine/support/DefaultApplication.h"
#include "engine/support/Log.h"
#include "tests/StandInOpener.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

// The desktop's opener as every button that opens or reveals a file uses it, with a stand-in
// xdg-open on the search path.

namespace
{
/** The calls of the opener, once that many have been made; what there is after five seconds. */
juce::StringArray awaitCalls (const testsupport::StandInOpener& opener, int count)
{
    for (int waited = 0; opener.calls().size() < count && waited < 5000; waited += 10)
        juce::Thread::sleep (10);
    return opener.calls();
}
} // namespace

TEST (DefaultApplication, XdgOpenGetsThePathAsItsOneArgument)
{
    const testsupport::StandInOpener opener;
    const testsupport::SearchPath searchPath (opener.folder);

    // A name a shell would read as commands, and a file that may be run: neither happens.
    const auto notices = opener.folder.getChildFile ("it's a $(touch ran) & b; c.txt");
    notices.replaceWithText ("#!/bin/sh\ntouch \"" + opener.folder.getChildFile ("ran").getFullPathName() + "\"\n", false, false, "\n");
    notices.setExecutePermission (true);

    EXPECT_TRUE (openWithDefaultApplication (notices));
    EXPECT_EQ (awaitCalls (opener, 1), juce::StringArray (notices.getFullPathName() + "\n"));
    EXPECT_FALSE (opener.folder.getChildFile ("ran").exists());
}

// A call that the stand-in is still writing, in its hidden file, is no call yet; once moved in
// place it is read whole.
TEST (DefaultApplication, AStandInsCallIsReadOnlyOnceItIsWrittenWhole)
{
    const testsupport::StandInOpener opener;
    const auto calls = opener.folder.getChildFile ("calls");
    const auto beingWritten = calls.getChildFile (".4242");
    ASSERT_TRUE (beingWritten.replaceWithText ("/home/someone/Sonolu"));
    EXPECT_EQ (opener.calls(), juce::StringArray());

    ASSERT_TRUE (beingWritten.replaceWithText ("/home/someone/Sonolume.log\n", false, false, "\n"));
    ASSERT_TRUE (beingWritten.moveFileTo (calls.getChildFile ("4242")));
    EXPECT_EQ (opener.calls(), juce::StringArray ("/home/someone/Sonolume.log\n"));
}

TEST (DefaultApplication, ARevealOpensTheFolderThatHoldsAFileOrTheFolderItself)
{
    const testsupport::StandInOpener opener;
    const testsupport::SearchPath searchPath (opener.folder);
    const auto folder = opener.folder.getChildFile ("takes");
    const auto take = folder.getChildFile ("take 1.wav");
    take.create();

    EXPECT_TRUE (revealWithDefaultApplication (take));
    EXPECT_EQ (awaitCalls (opener, 1), juce::StringArray (folder.getFullPathName() + "\n"));
    EXPECT_TRUE (revealWithDefaultApplication (folder));
    EXPECT_EQ (awaitCalls (opener, 2), juce::StringArray (folder.getFullPathName() + "\n", folder.getFullPathName() + "\n"));
}

TEST (DefaultApplication, WithoutAnOpenerOnTheSearchPathNothingStartsAndTheLogSaysSo)
{
    ensureLogging();
    const testsupport::StandInOpener opener;
    opener.opener.deleteFile();
    const testsupport::SearchPath searchPath (opener.folder);
    const auto file = opener.folder.getChildFile ("Sonolume.log");

    EXPECT_FALSE (openWithDefaultApplication (file));
    EXPECT_FALSE (revealWithDefaultApplication (file));
    const auto said = "Desktop: no xdg-open on the search path to open " + file.getFullPathName();
    EXPECT_TRUE (testsupport::readLog().contains (said)) << testsupport::readLog();
}
