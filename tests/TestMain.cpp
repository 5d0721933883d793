#include "tests/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main (int argc, char** argv)
{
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
