/*
 * Sets up what a test program needs around it and offers the helpers that drive it: a private
 * home, an output folder, the message loop run in slices, and a count of JUCE's leak reports. The
 * home's path travels in the environment, so a child that runs the program again uses the same
 * folders. The waiting helpers dispatch messages on the calling thread.
 */
#include "tests/TestSupport.h"
#include "engine/support/Log.h"
#include "tests/XlibErrors.h"

#include <atomic>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace juce
{
// JUCE's own step of its message loop, which it declares only where it defines it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace testsupport
{
void useTemporaryHome()
{
    juce::String home (std::getenv ("SONOLUME_TEST_HOME"));
    if (home.isEmpty())
    {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/sonolume-test-XXXXXX";
        home = juce::String (mkdtemp (pattern));
        setenv ("SONOLUME_TEST_HOME", home.toRawUTF8(), 1);
    }

    setenv ("HOME", home.toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", (home + "/.config").toRawUTF8(), 1);
    setenv ("XDG_MUSIC_DIR", (home + "/Music").toRawUTF8(), 1);
    setenv ("XDG_VIDEOS_DIR", (home + "/Videos").toRawUTF8(), 1);

    // Tests running side by side would otherwise pick the same "unused" names in one /tmp.
    const auto temporary = home + "/tmp";
    juce::File (temporary).createDirectory();
    setenv ("TMPDIR", temporary.toRawUTF8(), 1);
}

juce::File outputFolder()
{
    juce::File folder (juce::String (std::getenv ("SONOLUME_TEST_OUTPUT")));
    // An unset or empty variable makes a default File, which stands for no folder chosen.
    if (folder == juce::File())
        folder = juce::File::getCurrentWorkingDirectory().getChildFile ("test-output");
    folder.createDirectory();
    return folder;
}

void prepareDisplayForWindows()
{
    EXPECT_TRUE (ignoreXlibErrors()) << "no Xlib";
}

void runMessageLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

void runOnHostThread (const std::function<void()>& work)
{
    std::atomic<bool> done { false };
    std::thread host ([&]
                      {
                          work();
                          done = true;
                      });
    // A plain join here would hang as soon as the work waited for this thread to handle a message.
    while (! done)
        runMessageLoop (1);
    host.join();
}

juce::String readLog()
{
    return getDataFolder().getChildFile ("Sonolume.log").loadFileAsString();
}

int occurrences (const juce::String& text, const juce::String& part)
{
    int found = 0;
    // The search goes on one character after each find, so overlapping finds count too: "aa"
    // occurs twice in "aaa".
    for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + 1, part))
        ++found;
    return found;
}

int leakReportsAtExit (const std::function<void()>& work)
{
    const auto start = readLog().length();
    std::string errorOutput;
    // The matcher accepts whatever text it gets and only copies it out for the count below; the
    // check proper is the exit code 0.
    EXPECT_EXIT ({
                     work();
                     juce::shutdownJuce_GUI();
                     std::exit (0);
                 },
                 testing::ExitedWithCode (0),
                 testing::Truly ([&] (const std::string& text) { errorOutput = text; return true; }));
    return occurrences (readLog().substring (start) + juce::String (errorOutput), "juce_LeakedObjectDetector.h");
}
} // namespace testsupport
