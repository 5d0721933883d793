#include "engine/devices/SoundServerQuestion.h"
#include "engine/support/Log.h"
#include "tests/LogWatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <thread>

// What the question makes of a server's answers in turn, the server played by a script: whether it
// has gone (it ran, and runs no more), whether it is down, when it returns, and what is logged.
namespace
{
/** One answer of the script, and what is known once the question has it. */
struct ScriptedAnswer
{
    bool running;
    bool away, down;
    juce::uint32 returns;
    /** The lines logged by this answer, without the times in them. */
    juce::StringArray lines;
};

struct AnswerScript
{
    const char* name;
    std::vector<ScriptedAnswer> steps;
};

/** A log line with its "(after 1.2 s ...)" left out, which depends on the time taken. */
juce::String withoutSeconds (const juce::String& line)
{
    return line.contains (" (after ") ? line.upToFirstOccurrenceOf (" (after ", false, false) : line;
}
} // namespace

TEST (SoundServerQuestion, AServerThatRanAndIsNoLongerFoundHasGoneUntilItIsBackAndEachStartIsAReturn)
{
    const juce::String gone ("Audio: the test server has gone -- its devices open again once it is back");
    const juce::String back ("Audio: the test server is back");
    const juce::String runsNow ("Audio: the test server runs now");
    const AnswerScript rows[] {
        { "a server that runs all along changes nothing",
          { { true, false, false, 0, {} }, { true, false, false, 0, {} } } },
        { "a server that never ran is down, never gone, and its start is a return",
          { { false, false, true, 0, {} }, { false, false, true, 0, {} }, { true, false, false, 1, { runsNow } },
            { true, false, false, 1, {} } } },
        { "a server that ran and went is gone until it is back, each time",
          { { true, false, false, 0, {} }, { false, true, true, 0, { gone } }, { false, true, true, 0, {} },
            { true, false, false, 1, { back } }, { false, true, true, 1, { gone } }, { true, false, false, 2, { back } } } },
    };

    ensureLogging();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        std::deque<bool> script;
        // never destroyed, as in the program: a question may outlive its asker
        auto* question = new SoundServerQuestion ("the test server", "Test Check", [&script]
        {
            const auto running = script.front();
            script.pop_front();
            return running;
        });

        for (size_t i = 0; i < row.steps.size(); ++i)
        {
            const auto& step = row.steps[i];
            SCOPED_TRACE ("answer " + std::to_string (i + 1));
            script.push_back (step.running);
            const LogWatch log;
            ASSERT_TRUE (question->answers (5000));

            EXPECT_EQ (question->isAway(), step.away);
            EXPECT_EQ (question->isDown(), step.down);
            EXPECT_EQ (question->getReturns(), step.returns);
            juce::StringArray lines;
            for (const auto& line : log.newLinesStartingWith ("Audio: "))
                lines.add (withoutSeconds (line));
            EXPECT_EQ (lines, step.lines);
        }
    }
}

// A server that answers, but later than the limit, is still too slow to call into: each late
// answer is no return (a return forgets the watchdog's bound of restarts), and the silence is
// logged once; the first answer within the limit ends it, a return.
TEST (SoundServerQuestion, AServerThatAnswersLaterThanTheLimitStaysSilentUntilItAnswersWithinIt)
{
    constexpr int limitMs = 100;
    std::atomic<int> answerMs { 3 * limitMs };
    // never destroyed, as in the program: a question may outlive its asker
    auto* question = new SoundServerQuestion ("the test server", "Test Check", [&answerMs]
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (answerMs.load()));
        return true;
    });
    ensureLogging();
    const LogWatch log;

    for (int check = 1; check <= 5; ++check)
    {
        SCOPED_TRACE ("check " + std::to_string (check));
        EXPECT_FALSE (question->mayCall ("a test's call", limitMs));
        std::this_thread::sleep_for (std::chrono::milliseconds (4 * limitMs)); // the late answer comes
        EXPECT_EQ (question->getReturns(), 0u) << "a late answer counted as a return";
    }
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the test server did not answer within 0.1 s").size(), 1);
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the test server is not answering -- skipped a test's call").size(), 1);
    EXPECT_TRUE (log.newLinesStartingWith ("Audio: the test server answers again").isEmpty());

    // asked again once the last late answer has come
    answerMs = 0;
    bool answered = false;
    for (int wait = 0; wait < 100 && ! answered; ++wait)
        if (! (answered = question->mayCall ("a test's call", limitMs)))
            std::this_thread::sleep_for (std::chrono::milliseconds (limitMs));
    EXPECT_TRUE (answered);
    EXPECT_EQ (question->getReturns(), 1u);
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the test server answers again (after ").size(), 1);
}
