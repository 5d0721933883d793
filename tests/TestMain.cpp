#include "tests/TestSupport.h"
#include "tests/XvfbStarter.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
/** Takes a display of the pool that no other running test holds, by the lock of the file named
    after its number: the open file holds the lock until the process ends, before CTest starts
    another test. False when every display is taken. */
bool takeAFreeDisplayOf (const juce::File& pool)
{
    for (const auto& display : pool.findChildFiles (juce::File::findFiles, false))
    {
        const auto file = open (display.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
        if (file >= 0 && flock (file, LOCK_EX | LOCK_NB) == 0)
        {
            setenv ("DISPLAY", (":" + display.getFileName()).toRawUTF8(), 1);
            return true;
        }
        if (file >= 0)
            close (file);
    }
    return false;
}

/** A display of this program's own, which ends with it. Like the pool, it leaves :0 to programs
    started without DISPLAY: a server that takes it keeps it, out of use. */
bool startAnOwnDisplay()
{
    for (int tries = 0; tries < 2; ++tries)
    {
        const auto started = testsupport::startXvfb ({ "-screen", "0", "1920x1080x24" });
        if (started.display.isEmpty())
            return false;
        if (started.display != ":0")
        {
            setenv ("DISPLAY", started.display.toRawUTF8(), 1);
            return true;
        }
    }
    return false;
}

/** Under scripts/display-pool, gives the program a display that no other running test uses: one
    of the pool's, or, when the pool has fewer displays than CTest runs tests at once (a level
    the pool could not count, set in a preset, say), one of its own. The pool's entry goes, so
    that a test program the test starts on a display of its own keeps the DISPLAY it is given.
    Without a pool, DISPLAY stays. */
void takeADisplay()
{
    const auto* pool = std::getenv ("SONOLUME_DISPLAY_POOL");
    if (pool == nullptr)
        return;

    const juce::File folder (pool);
    unsetenv ("SONOLUME_DISPLAY_POOL");
    if (takeAFreeDisplayOf (folder) || startAnOwnDisplay())
        return;
    std::fprintf (stderr, "display pool %s: no display free, and Xvfb did not start one\n", folder.getFullPathName().toRawUTF8());
    std::exit (EXIT_FAILURE);
}
} // namespace

int main (int argc, char** argv)
{
    // As in the program: a write into the pipe of a child that has gone fails instead of ending the tests.
    std::signal (SIGPIPE, SIG_IGN);
    takeADisplay();
    const bool ownsHome = std::getenv ("SONOLUME_TEST_HOME") == nullptr;
    testsupport::useTemporaryHome();
    testing::InitGoogleTest (&argc, argv);
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    if (ownsHome)
        juce::File (juce::String (std::getenv ("SONOLUME_TEST_HOME"))).deleteRecursively();
    return result;
}
