#include "tests/TestSupport.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    // As in the program: a write into the pipe of a child that has gone fails instead of ending the tests.
    std::signal (SIGPIPE, SIG_IGN);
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
