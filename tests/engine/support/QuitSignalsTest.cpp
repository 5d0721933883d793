#include "engine/support/QuitSignals.h"
#include "tests/TestSupport.h"

#include <array>
#include <csignal>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <unistd.h>

// Every case runs in a child process of its own: the handlers stay for the rest of a process.
namespace
{
struct QuitRecord
{
    int calls = 0;
    int signalNumber = 0;
    bool onMessageThread = false;
};

void installRecordingHandlers (QuitRecord& record)
{
    installQuitSignalHandlers();
    deliverQuitSignals ([&record] (int signalNumber)
    {
        ++record.calls;
        record.signalNumber = signalNumber;
        record.onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    });
}

void runMessageLoopUntil (const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && ! done(); ++i)
        testsupport::runMessageLoop (10);
}

struct SignalPair
{
    int first, second;
};

constexpr std::array<SignalPair, 5> signalPairs { { { SIGINT, SIGINT }, { SIGTERM, SIGTERM }, { SIGHUP, SIGHUP },
                                                    { SIGTERM, SIGINT }, { SIGHUP, SIGTERM } } };

// Exit status 1: the first signal did not arrive as one quit on the message thread; 2: the second
// signal left the process running.
[[noreturn]] void quitThenSignalAgain (SignalPair pair)
{
    QuitRecord record;
    installRecordingHandlers (record);

    kill (getpid(), pair.first);
    runMessageLoopUntil ([&] { return record.calls > 0; });
    testsupport::runMessageLoop (20);
    if (record.calls != 1 || record.signalNumber != pair.first || ! record.onMessageThread)
        std::_Exit (1);

    kill (getpid(), pair.second);
    juce::Thread::sleep (2000);
    std::_Exit (2);
}

// Exit status 1: the ignored signal became a quit or lost its ignore; 2: another signal did not quit.
[[noreturn]] void ignoredSignalStaysIgnored()
{
    signal (SIGHUP, SIG_IGN);
    QuitRecord record;
    installRecordingHandlers (record);

    kill (getpid(), SIGHUP);
    testsupport::runMessageLoop (100);
    struct sigaction hangUp {};
    sigaction (SIGHUP, nullptr, &hangUp);
    if (record.calls != 0 || hangUp.sa_handler != SIG_IGN)
        std::_Exit (1);

    kill (getpid(), SIGTERM);
    runMessageLoopUntil ([&] { return record.calls > 0; });
    std::_Exit (record.calls == 1 && record.signalNumber == SIGTERM ? 0 : 2);
}

// Exit status 1: a signal other than the three quit signals changed its handler.
[[noreturn]] void otherSignalsKeepTheirHandlers()
{
    constexpr std::array<int, 7> others { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGQUIT, SIGPIPE };
    std::array<struct sigaction, others.size()> before {};
    for (size_t i = 0; i < others.size(); ++i)
        sigaction (others[i], nullptr, &before[i]);

    installQuitSignalHandlers();
    deliverQuitSignals ([] (int) {});

    for (size_t i = 0; i < others.size(); ++i)
    {
        struct sigaction after {};
        sigaction (others[i], nullptr, &after);
        if (after.sa_handler != before[i].sa_handler || after.sa_flags != before[i].sa_flags)
            std::_Exit (1);
    }
    std::_Exit (0);
}
} // namespace

TEST (QuitSignals, FirstSignalQuitsOnTheMessageThreadAndASecondEndsTheProcess)
{
    for (const auto& pair : signalPairs)
        EXPECT_EXIT (quitThenSignalAgain (pair), testing::ExitedWithCode (128 + pair.second), "")
            << quitSignalName (pair.first) << " then " << quitSignalName (pair.second);
}

TEST (QuitSignals, ASignalIgnoredAtStartStaysIgnored)
{
    EXPECT_EXIT (ignoredSignalStaysIgnored(), testing::ExitedWithCode (0), "");
}

TEST (QuitSignals, LeavesEveryOtherSignalAlone)
{
    EXPECT_EXIT (otherSignalsKeepTheirHandlers(), testing::ExitedWithCode (0), "");
}

TEST (QuitSignals, NamesTheThreeSignals)
{
    EXPECT_EQ (quitSignalName (SIGINT), "SIGINT");
    EXPECT_EQ (quitSignalName (SIGTERM), "SIGTERM");
    EXPECT_EQ (quitSignalName (SIGHUP), "SIGHUP");
    EXPECT_EQ (quitSignalName (SIGUSR1), "signal " + juce::String (SIGUSR1));
}
