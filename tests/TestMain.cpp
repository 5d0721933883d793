#include "tests/TestSupport.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace
{
/** Under scripts/display-pool, takes one of its displays that no other running test holds: the
    pool's folder holds a file named after each display's number, and a test holds the lock of
    its display's file until it ends (CTest runs no more tests at once than the pool has
    displays). Without a pool, DISPLAY stays. The pool's entry goes once a display is taken, so
    that a test program the test starts on a display of its own keeps the DISPLAY it is given. */
void takeADisplayOfThePool()
{
    const auto* pool = std::getenv ("SONOLUME_DISPLAY_POOL");
    if (pool == nullptr)
        return;

    const auto displays = juce::File (pool).findChildFiles (juce::File::findFiles, false);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes (1);
    while (std::chrono::steady_clock::now() < giveUp)
    {
        for (const auto& display : displays)
        {
            const auto file = open (display.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
            if (file >= 0 && flock (file, LOCK_EX | LOCK_NB) == 0)
            {
                // the open file holds the lock until the process ends
                setenv ("DISPLAY", (":" + display.getFileName()).toRawUTF8(), 1);
                unsetenv ("SONOLUME_DISPLAY_POOL");
                return;
            }
            if (file >= 0)
                close (file);
        }
        // a test that just ended may not have let its display go yet
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    std::fprintf (stderr, "display pool %s: no display free for a minute\n", pool);
    std::exit (EXIT_FAILURE);
}
} // namespace

int main (int argc, char** argv)
{
    // As in the program: a write into the pipe of a child that has gone fails instead of ending the tests.
    std::signal (SIGPIPE, SIG_IGN);
    takeADisplayOfThePool();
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
