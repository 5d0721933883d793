#include "engine/devices/JackServerCheck.h"
#include "engine/support/Log.h"
#include "tests/LogWatch.h"
#include "tests/engine/devices/JackDummyServer.h"

#include <gtest/gtest.h>

// The question put to a JACK server before a call that would wait on it, against a private
// server on the dummy back end, stopped with SIGSTOP.
namespace
{
/** Asks until the server answers, for at most twenty seconds; whether it did. */
bool awaitAnswer()
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (! JackServerCheck::serverAnswers())
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    return true;
}
} // namespace

// True means the answer came within the limit.
TEST (JackServerCheck, WithoutAServerAndFromARunningOneTheAnswerComesWithinTheLimit)
{
    setenv ("JACK_DEFAULT_SERVER", ("sonolume-none-" + juce::String (getpid())).toRawUTF8(), 1);
    EXPECT_TRUE (JackServerCheck::serverAnswers()) << "no server: nothing to wait on";

    JackDummyServer jack;
    ASSERT_TRUE (jack.isRunning());
    EXPECT_TRUE (JackServerCheck::serverAnswers());
    EXPECT_TRUE (JackServerCheck::mayCallServer ("a test's call"));
}

TEST (JackServerCheck, AStoppedServerIsWaitedForOnceWithinTheLimitAndAskedAgainOnceItAnswers)
{
    ensureLogging();
    JackDummyServer jack;
    ASSERT_TRUE (jack.isRunning());
    ASSERT_TRUE (JackServerCheck::serverAnswers());
    const LogWatch log;

    jack.stop();
    bool answered = true;
    EXPECT_LT (jack.secondsTaken ([&] { answered = JackServerCheck::serverAnswers(); }), JackDummyServer::stalledCallBoundSeconds);
    EXPECT_FALSE (answered);

    // The first question still waits on the server: the next ones do not wait at all, and each
    // skipped call is logged once.
    int allowed = 0;
    const auto took = jack.secondsTaken ([&]
    {
        for (const auto* call : { "the first call", "the second call", "the first call" })
            allowed += JackServerCheck::mayCallServer (call) ? 1 : 0;
    });
    EXPECT_LT (took, JackServerCheck::answerLimitMs / 1000.0) << "three calls that would each wait the limit";
    EXPECT_EQ (allowed, 0);
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the JACK server did not answer within 1.0 s -- calls into it are skipped").size(), 1);
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the JACK server is not answering -- skipped the first call").size(), 1);
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the JACK server is not answering -- skipped the second call").size(), 1);

    jack.resume();
    EXPECT_TRUE (awaitAnswer());
    EXPECT_TRUE (JackServerCheck::mayCallServer ("the first call"));
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the JACK server answers again").size(), 1);

    // Silent again: the calls skipped before are logged again.
    jack.stop();
    EXPECT_FALSE (JackServerCheck::mayCallServer ("the first call"));
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the JACK server is not answering -- skipped the first call").size(), 2);
    jack.resume();
    EXPECT_TRUE (awaitAnswer());
}
