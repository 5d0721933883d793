#include "tests/canvas/window/OwnDisplay.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// How a test program takes a display under scripts/display-pool (tests/TestMain.cpp), seen from
// a test program started by this test with a pool of its own whose every display is held.
namespace
{
const char* const probeVariable = "SONOLUME_DISPLAY_POOL_PROBE";
} // namespace

// The pool counts the tests CTest runs at once from its own command line; a level set elsewhere
// (a preset) runs more programs than it has displays. Such a program runs on a display of its
// own while the pool's stays held, instead of waiting for one to come free.
TEST (DisplayPool, AProgramThatFindsEveryDisplayTakenRunsOnOneOfItsOwn)
{
    if (const auto* probe = std::getenv (probeVariable))
    {
        // The program started below: where it runs, and what the display there says of itself.
        const auto display = juce::String (std::getenv ("DISPLAY"));
        juce::File (probe).replaceWithText (display + "\n" + owndisplay::runTool ({ "xdotool", "getdisplaygeometry" }));
        return;
    }

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto pool = home.getChildFile ("pool");
    // The held display is this test's own, which a server runs on, so that no new server can
    // come up on its number and pass for it.
    const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    const auto ownDisplay = display.fromFirstOccurrenceOf (":", false, false).upToFirstOccurrenceOf (".", false, false);
    ASSERT_TRUE (ownDisplay.isNotEmpty() && ownDisplay.containsOnly ("0123456789")) << "DISPLAY: " << display;
    const auto held = pool.getChildFile (ownDisplay);
    const auto probe = home.getChildFile ("probe.txt");
    ASSERT_TRUE (pool.createDirectory());
    ASSERT_TRUE (held.replaceWithText ({}));

    // Held as a running test holds its display, until the program below has ended.
    const auto lock = open (held.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE (lock, 0);
    ASSERT_EQ (flock (lock, LOCK_EX | LOCK_NB), 0);

    setenv ("SONOLUME_DISPLAY_POOL", pool.getFullPathName().toRawUTF8(), 1);
    setenv (probeVariable, probe.getFullPathName().toRawUTF8(), 1);
    juce::ChildProcess program;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto started = program.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                            juce::String ("--gtest_filter=") + test->test_suite_name() + "." + test->name() },
                                        juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    unsetenv ("SONOLUME_DISPLAY_POOL");
    unsetenv (probeVariable);
    ASSERT_TRUE (started);

    // A program that waited for the held display would give up after a minute.
    const auto output = program.readAllProcessOutput();
    const auto ended = program.waitForProcessToFinish (120000);
    if (! ended)
        program.kill();
    close (lock);

    ASSERT_TRUE (ended);
    EXPECT_EQ (program.getExitCode(), 0u) << output;
    auto lines = juce::StringArray::fromLines (probe.loadFileAsString());
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 2) << output;
    EXPECT_TRUE (lines[0].startsWith (":")) << lines[0];
    EXPECT_NE (lines[0], ":" + held.getFileName()) << "the held display";
    EXPECT_NE (lines[0], ":0") << "left to programs without DISPLAY";
    EXPECT_EQ (lines[1], "1920 1080") << "the display answers, with the pool's screen";
}
