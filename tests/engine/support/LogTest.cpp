/*
 * Runs the log, the crash handler and the shutdown timer for real and judges them by what they
 * leave in Sonolume.log. A test starts logging with ensureLogging, sets off an event, then looks
 * at the file. Crashes are set off in child processes that write to the same file, so the parent
 * can read what the dying child left. An old log must be in place before ensureLogging, since the
 * trimming is expected to happen there.
 */
#include "engine/support/Log.h"
#include "engine/support/ShutdownTimer.h"
#include "tests/TestSupport.h"

#include <csignal>
#include <gtest/gtest.h>
#include <regex>

namespace
{
// Builds the path without getLogFile, so the first test can compare the two.
juce::File logFile() { return getDataFolder().getChildFile ("Sonolume.log"); }

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int countOccurrences (const juce::String& text, const juce::String& needle)
{
    int count = 0;
    for (int i = text.indexOf (needle); i >= 0; i = text.indexOf (i + 1, needle))
        ++count;
    return count;
}
} // namespace

TEST (Log, OpensWithTheBannerAndWritesTimestampedLines)
{
    ensureLogging();
    logLine ("State: hello");

    const auto log = testsupport::readLog();
    EXPECT_TRUE (log.contains ("\r\n**********************************************************\r\n"
                               "Sonolume 0.1.5 | " + juce::SystemStats::getOperatingSystemName() + " | Linux (Desktop)\r\n"
                               "Log started: "));

    // The stamp must stand at the start of a line, so (^|\n) lets the match begin after the
    // banner's lines as well.
    const std::regex line (R"((^|\n)\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \| State: hello\r\n)");
    EXPECT_TRUE (std::regex_search (log.toStdString(), line)) << log;
    EXPECT_EQ (getLogFile(), logFile());
}

TEST (Log, CreatesAMissingDataFolder)
{
    // Without this the test would prove nothing: a folder left by something else would hide a
    // failure to create it.
    ASSERT_FALSE (getDataFolder().exists());
    ensureLogging();
    logLine ("State: first");
    EXPECT_TRUE (logFile().existsAsFile());
}

TEST (Log, IsTrimmedToItsLastQuarterMegabyteAtALineStart)
{
    juce::MemoryOutputStream big;
    for (int i = 0; big.getDataSize() < 1024 * 1024; ++i)
        big << "old line " << i << " with some padding to make it longer\r\n";
    // The old log is written before ensureLogging could create the folder, so the folder has to be
    // made here.
    getDataFolder().createDirectory();
    ASSERT_TRUE (logFile().replaceWithData (big.getData(), big.getDataSize()));

    ensureLogging();

    // The kept part begins right after a line break, so its first full line is an old line.
    const auto log = testsupport::readLog();
    // The last old line's own break is followed by the banner's leading one. The cut drops both,
    // which is why the last check puts one "\r\n" back.
    const auto kept = log.upToFirstOccurrenceOf ("\r\n\r\n****", false, false);
    EXPECT_LE (kept.length(), 262144);
    // An old line of this size is 52 characters with its break. Cutting at a line start loses less
    // than one line, and the break dropped above costs two more, so 64 is enough room.
    EXPECT_GT (kept.length(), 262144 - 64);
    EXPECT_TRUE (kept.trimStart().startsWith ("old line ")) << kept.substring (0, 80);
    EXPECT_TRUE (big.toString().endsWith (kept + "\r\n"));
}

//==============================================================================
namespace
{
// Address 8 lies in the lowest page, which Linux does not map for a normal process, so the write
// raises SIGSEGV.
[[gnu::noinline]] void writeThroughNull()
{
    volatile std::uintptr_t nowhere = 8; // opaque to the optimiser, unlike a literal null
    *reinterpret_cast<volatile int*> (nowhere) = 1;
}

// Meant to recurse for ever: it overflows the stack on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
[[gnu::noinline]] int recurseForever (int depth)
{
    // A volatile kilobyte in every frame uses up the stack within thousands of calls. Reading it
    // after the inner call returns keeps the recursion from becoming a loop.
    volatile char frame[1024];
    frame[0] = (char) depth;
    return recurseForever (depth + 1) + frame[0];
}
#pragma GCC diagnostic pop

// One way to die and what its crash line must show. The lambdas capture nothing, so they convert
// to plain function pointers.
struct CrashCase
{
    const char* name;
    void (*crash)();
    const char* expectedCode;
    bool stackOverflow;
};

// Several causes share a code: a bad write, a bus error and a stack overflow all give c0000005, so
// the overflow is told apart by its text.
const CrashCase crashCases[] = {
    { "access violation", [] { writeThroughNull(); },         "c0000005", false },
    { "bus error",        [] { raise (SIGBUS); },             "c0000005", false },
    { "illegal opcode",   [] { raise (SIGILL); },             "c000001d", false },
    { "divide by zero",   [] { raise (SIGFPE); },             "c0000094", false },
    { "abort",            [] { std::abort(); },               "40000015", false },
    { "stack overflow",   [] { recurseForever (0); },         "c0000005", true },
};
} // namespace

TEST (CrashHandler, LeavesOneCrashLineForEachFatalSignal)
{
    for (const auto& c : crashCases)
    {
        // The count below must be one for each case, so the line of the case before has to go.
        logFile().deleteFile();
        EXPECT_DEATH ({ ensureLogging(); c.crash(); }, "") << c.name;

        const auto log = testsupport::readLog();
        const auto prefix = "!! CRASH: code 0x" + juce::String (c.expectedCode) + " at ";
        // Counted without the code, so a second crash line fails the test even if its code
        // differs.
        EXPECT_EQ (countOccurrences (log, "!! CRASH: "), 1) << c.name << "\n" << log;
        EXPECT_TRUE (log.contains (prefix)) << c.name << "\n" << log;

        const auto crashLine = log.fromFirstOccurrenceOf ("!! CRASH: ", true, false).upToFirstOccurrenceOf ("\r\n", false, false);
        if (c.stackOverflow)
        {
            EXPECT_TRUE (crashLine.endsWith (" | stack overflow (backtrace skipped: no stack left to walk)")) << crashLine;
            EXPECT_FALSE (crashLine.contains (" | stack: ")) << crashLine;
        }
        else
        {
            EXPECT_TRUE (crashLine.contains (" | stack: ")) << crashLine;
            // At least one frame must read as a name without spaces, then "+0x" and a hexadecimal
            // offset.
            EXPECT_TRUE (std::regex_search (crashLine.toStdString(), std::regex (R"(\| stack: [^ ]+\+0x[0-9a-f]+)"))) << crashLine;
        }
    }
}

TEST (CrashHandler, ALibraryExceptionCaughtInsideWritesNothing)
{
    ensureLogging();
    try { throw std::runtime_error ("handled inside"); }
    catch (const std::exception&) {}
    EXPECT_FALSE (testsupport::readLog().contains ("!! CRASH"));
}

//==============================================================================
TEST (ShutdownTimer, LogsOnlyTeardownsOfAHundredMillisecondsOrMore)
{
    ensureLogging();
    {
        // The inner blocks end both timers before the log is read.
        ShutdownTimer quick ("quick");
        juce::Thread::sleep (50);
    }
    {
        ShutdownTimer slow ("recorder");
        juce::Thread::sleep (150);
    }

    const auto log = testsupport::readLog();
    EXPECT_FALSE (log.contains ("shutdown: quick"));
    // Accepts 0.15 to 0.19 s, which leaves a busy machine some room to oversleep.
    EXPECT_TRUE (std::regex_search (log.toStdString(), std::regex (R"(\| shutdown: recorder took 0\.1[5-9] s\r\n)"))) << log;
}
