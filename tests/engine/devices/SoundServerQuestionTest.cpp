#include "engine/devices/SoundServerQuestion.h"
#include "engine/support/Log.h"
#include "tests/LogWatch.h"

#include <gtest/gtest.h>

#include <deque>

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
