#include "engine/support/Log.h"
#include "engine/support/QuitSignals.h"
#include "engine/support/QuitWatchdog.h"
#include "engine/support/WaitNote.h"
#include "tests/TestSupport.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

// The quit's bound, in a child process for each case: the watch ends the process it runs in.
namespace
{
constexpr int limitSeconds = 1;
const juce::String boundBegun ("test: the bound begins");
// Logged as the quit is asked for, just before the watch begins the bound. The bound is timed from
// this line to the watch's own last line: the line of boundBegun, written on a thread of its own,
// may come later than the watch began the bound on a busy machine.
const juce::String quitAskedFor ("test: the quit is asked for");

void startWatch()
{
    startQuitWatch (limitSeconds, []
    {
        ensureLogging();
        logLine (boundBegun);
    });
}

/** The log's line holding the text, time stamp and all. */
juce::String logLineWith (const juce::String& text)
{
    for (const auto& line : juce::StringArray::fromLines (testsupport::readLog()))
        if (line.contains (text))
            return line;
    return {};
}

/** Seconds from the first log line holding one text to the first holding the other. */
double secondsBetween (const juce::String& first, const juce::String& second)
{
    const auto stamp = [] (const juce::String& line)
    {
        const auto when = line.upToFirstOccurrenceOf (" | ", false, false);
        const auto time = juce::Time::fromISO8601 (when.replaceCharacter (' ', 'T'));
        return (double) time.toMilliseconds() / 1000.0;
    };
    return stamp (logLineWith (second)) - stamp (logLineWith (first));
}

// The message thread never answers: it sleeps far past the bound, and the process exits with 2
// if it wakes.
[[noreturn]] void signalWhileTheMessageThreadWaits()
{
    installQuitSignalHandlers();
    startWatch();
    deliverQuitSignals ([] (int) {});

    const WaitNote wait ("the test's endless wait");
    ensureLogging();
    logLine (quitAskedFor);
    kill (getpid(), SIGINT);
    juce::Thread::sleep (30000);
    std::_Exit (2);
}

[[noreturn]] void closeSeenByTheQuestion()
{
    startWatch();
    std::atomic<bool> asked { false };
    ensureLogging();
    watchForQuit ([&asked]
                  {
                      // the watch begins the bound on this answer
                      const auto answer = asked.load();
                      if (answer)
                          logLine (quitAskedFor);
                      return answer;
                  });
    asked = true;
    juce::Thread::sleep (30000);
    std::_Exit (2);
}

[[noreturn]] void exitWithinTheBound()
{
    startWatch();
    beginQuitBound();
    juce::Thread::sleep (200);
    std::exit (0);
}

// A log whose writes never return from the first line holding a text: a home folder on a mount
// that stopped answering.
class StuckLog : public juce::Logger
{
public:
    explicit StuckLog (juce::String text) : stuckAt (std::move (text)) {}

    void logMessage (const juce::String& line) override
    {
        if (line.contains (stuckAt))
            juce::WaitableEvent().wait();
    }

private:
    const juce::String stuckAt;
};

/** Seconds on the steady clock, which every process of the machine shares. */
double steadySeconds()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

/** Where the child of a case notes when it began the bound, in the home it shares with the test. */
juce::File boundBegunNote (size_t caseIndex)
{
    return juce::File ("~/quit-bound-begun-" + juce::String ((int) caseIndex));
}

// Exit status 2: the watch waited on the log for as long as the process slept. The note tells
// when the bound began, or just before.
[[noreturn]] void quitWithTheLogStuckAt (const juce::String& stuckAt, const juce::File& note)
{
    ensureLogging();
    juce::Logger::setCurrentLogger (new StuckLog (stuckAt));
    startWatch();
    note.replaceWithText (juce::String (steadySeconds(), 6));
    beginQuitBound();
    juce::Thread::sleep (30000);
    std::_Exit (2);
}

// Exit status 1: the watch ended the process although nothing asked for a quit.
[[noreturn]] void noQuitAskedFor()
{
    startWatch();
    std::atomic<bool> asked { false };
    watchForQuit ([&asked] { return asked.load(); });
    watchForQuit (nullptr);
    asked = true;
    juce::Thread::sleep ((limitSeconds + 2) * 1000);
    std::_Exit (0);
}
} // namespace

TEST (QuitWatchdog, ASignalEndsAProcessWhoseMessageThreadNeverAnswersOnceTheBoundHasPassed)
{
    EXPECT_EXIT (signalWhileTheMessageThreadWaits(), testing::ExitedWithCode (1), "");

    const juce::String ended ("shutdown: the quit did not end within 1 s, still waiting for the test's endless wait -- ending the process");
    ASSERT_TRUE (logLineWith (ended).isNotEmpty()) << testsupport::readLog();
    EXPECT_GE (secondsBetween (quitAskedFor, ended), limitSeconds - 0.01) << testsupport::readLog();
}

TEST (QuitWatchdog, AQuitSeenByTheWatchsQuestionBeginsTheBound)
{
    EXPECT_EXIT (closeSeenByTheQuestion(), testing::ExitedWithCode (1), "");

    const juce::String ended ("shutdown: the quit did not end within 1 s, still waiting for a step it did not name -- ending the process");
    ASSERT_TRUE (logLineWith (ended).isNotEmpty()) << testsupport::readLog();
    EXPECT_GE (secondsBetween (quitAskedFor, ended), limitSeconds - 0.01) << testsupport::readLog();
}

// The process ends once the bound has passed and the watch has waited its second for its last
// line at most: a first line that cannot be written holds the log, and so the last line, too.
TEST (QuitWatchdog, ALogThatCannotBeWrittenDoesNotKeepTheProcessPastTheBound)
{
    constexpr double lastLineWaitSeconds = 1.0, slackSeconds = 1.0;
    const struct
    {
        const char* name;
        juce::String stuckAt;
    } cases[] {
        { "the quit's first line", boundBegun },
        { "the watch's last line", "shutdown: the quit did not end" },
    };
    // Checked after the last child: each child runs the test anew up to its own case, and stops there.
    std::vector<double> ended;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EXIT (quitWithTheLogStuckAt (c.stuckAt, boundBegunNote (ended.size())), testing::ExitedWithCode (1), "");
        ended.push_back (steadySeconds());
    }

    for (size_t i = 0; i < ended.size(); ++i)
    {
        SCOPED_TRACE (cases[i].name);
        const auto note = boundBegunNote (i);
        ASSERT_TRUE (note.existsAsFile());
        const auto seconds = ended[i] - note.loadFileAsString().getDoubleValue();
        EXPECT_GE (seconds, limitSeconds - 0.01);
        EXPECT_LE (seconds, limitSeconds + lastLineWaitSeconds + slackSeconds) << "seconds from the bound's beginning to the end of the quit";
    }
}

TEST (QuitWatchdog, AProcessThatExitsWithinTheBoundEndsAsItChose)
{
    EXPECT_EXIT (exitWithinTheBound(), testing::ExitedWithCode (0), "");
    EXPECT_TRUE (logLineWith (boundBegun).isNotEmpty()) << testsupport::readLog();
    EXPECT_TRUE (logLineWith ("shutdown: the quit did not end").isEmpty()) << testsupport::readLog();
}

TEST (QuitWatchdog, WithoutAQuitAskedForNothingEndsTheProcess)
{
    EXPECT_EXIT (noQuitAskedFor(), testing::ExitedWithCode (0), "");
    EXPECT_TRUE (logLineWith (boundBegun).isEmpty()) << testsupport::readLog();
}
