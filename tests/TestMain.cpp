#include "tests/TestSupport.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
/** Under CTest with a display pool (scripts/display-pool), the display given to this test:
    CTEST_RESOURCE_GROUP_0_DISPLAYS reads "id:<number>,slots:1". Without one, DISPLAY stays. The
    entry goes once read, so that a test program the test starts on a display of its own keeps
    the DISPLAY it is given. */
void useTheDisplayGivenByCTest()
{
    const auto* given = std::getenv ("CTEST_RESOURCE_GROUP_0_DISPLAYS");
    if (given == nullptr)
        return;
    const auto id = juce::String (given).fromFirstOccurrenceOf ("id:", false, false).upToFirstOccurrenceOf (",", false, false);
    setenv ("DISPLAY", (":" + id).toRawUTF8(), 1);
    unsetenv ("CTEST_RESOURCE_GROUP_0_DISPLAYS");
}
} // namespace

int main (int argc, char** argv)
{
    // As in the program: a write into the pipe of a child that has gone fails instead of ending the tests.
    std::signal (SIGPIPE, SIG_IGN);
    useTheDisplayGivenByCTest();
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
