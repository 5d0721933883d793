#include "engine/devices/pulse/PulseServerSockets.h"
#include "engine/devices/SoundServerCheck.h"
#include "engine/devices/jack/JackServerLink.h"
#include "engine/support/Log.h"
#include "tests/LogWatch.h"
#include "tests/engine/devices/FullSocketQueue.h"
#include "tests/engine/devices/jack/JackDummyServer.h"
#include "tests/engine/devices/pulse/PrivatePulseServer.h"
#include "tests/engine/devices/pulse/ScopedPulseVariables.h"

#include <gtest/gtest.h>

// The question put to a sound server before a call that would wait on it, against servers of the
// test's own: JACK on the dummy back end, and a PulseAudio daemon on a null sink, each stopped with
// SIGSTOP as a hung server would be.
namespace
{
using SoundServerCheck::Server;

/** A server of the test's own, as each row drives it. */
struct StoppableServer
{
    virtual ~StoppableServer() = default;
    /** Starts it: an empty text, or why it did not come up. */
    virtual juce::String start() = 0;
    virtual void stop() = 0;
    virtual void resume() = 0;
    virtual double secondsTaken (const std::function<void()>& call) = 0;
    virtual bool hasSeenClient (const juce::String& name) = 0;
    virtual juce::String socketPath() = 0;
};

struct StoppableJack final : StoppableServer
{
    StoppableJack() { setenv ("JACK_DEFAULT_SERVER", ("sonolume-none-" + juce::String (getpid())).toRawUTF8(), 1); }

    juce::String start() override
    {
        server = std::make_unique<JackDummyServer> (JackDummyServer::Clients::logged);
        return server->isRunning() ? juce::String() : "jackd did not start";
    }
    void stop() override { server->stop(); }
    void resume() override { server->resume(); }
    double secondsTaken (const std::function<void()>& call) override { return server->secondsTaken (call); }
    bool hasSeenClient (const juce::String& name) override { return server->hasSeenClient (name); }
    juce::String socketPath() override { return server->socketPath(); }

    std::unique_ptr<JackDummyServer> server;
};

struct StoppablePulse final : StoppableServer
{
    juce::String start() override { return server.start (PrivatePulseServer::Output::none); }
    void stop() override { server.pause(); }
    void resume() override { server.resume(); }
    double secondsTaken (const std::function<void()>& call) override { return server.secondsTaken (call); }
    bool hasSeenClient (const juce::String& name) override { return server.hasSeenClient (name); }
    juce::String socketPath() override { return server.socketPath(); }

    PrivatePulseServer server;
};

struct ServerRow
{
    const char* name;
    Server server;
    std::function<std::unique_ptr<StoppableServer>()> make;
    /** The client through which the question asks: the program's own on JACK's server. */
    const char* asker;
};

const ServerRow serverRows[] = {
    { "the JACK server", Server::jack, [] { return std::make_unique<StoppableJack>(); }, JackServerLink::clientName },
    { "the sound server", Server::pulse, [] { return std::make_unique<StoppablePulse>(); }, SoundServerCheck::clientName },
};

/** The row's server, started and answering; none, with the failure added, when it did not come up. */
std::unique_ptr<StoppableServer> startAnswering (const ServerRow& row)
{
    auto server = row.make();
    if (const auto error = server->start(); error.isNotEmpty())
    {
        ADD_FAILURE() << row.name << ": " << error;
        return nullptr;
    }
    if (! SoundServerCheck::serverAnswers (row.server))
    {
        ADD_FAILURE() << row.name << " did not answer as it started";
        return nullptr;
    }
    return server;
}

/** Waits up to twenty seconds for the condition; whether it came true. */
bool awaitServer (const std::function<bool()>& condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    return true;
}
} // namespace

// True means the server itself answered within the limit: it saw the client that asked.
TEST (SoundServerCheck, WithoutAServerAndFromARunningOneTheAnswerComesWithinTheLimit)
{
    for (const auto& row : serverRows)
    {
        auto server = row.make();
        EXPECT_TRUE (SoundServerCheck::serverAnswers (row.server)) << row.name << ": no server, nothing to wait on";

        ASSERT_EQ (server->start(), "") << row.name;
        EXPECT_TRUE (SoundServerCheck::serverAnswers (row.server)) << row.name;
        EXPECT_TRUE (SoundServerCheck::mayCallServer (row.server, "a test's call")) << row.name;
        EXPECT_TRUE (awaitServer ([&] { return server->hasSeenClient (row.asker); })) << row.name << " never saw the question";
    }
}

TEST (SoundServerCheck, AStoppedServerIsWaitedForOnceWithinTheLimitAndAskedAgainOnceItAnswers)
{
    ensureLogging();
    for (const auto& row : serverRows)
    {
        const juce::String name (row.name);
        const auto server = startAnswering (row);
        ASSERT_NE (server, nullptr);
        const LogWatch log;

        server->stop();
        bool answered = true;
        EXPECT_LT (server->secondsTaken ([&] { answered = SoundServerCheck::serverAnswers (row.server); }),
                   testsupport::stalledCallBoundSeconds) << name;
        EXPECT_FALSE (answered) << name;

        // The first question still waits on the server: the next ones do not wait at all, and each
        // skipped call is logged once.
        int allowed = 0;
        const auto took = server->secondsTaken ([&]
        {
            for (const auto* call : { "the first call", "the second call", "the first call" })
                allowed += SoundServerCheck::mayCallServer (row.server, call) ? 1 : 0;
        });
        EXPECT_LT (took, SoundServerCheck::answerLimitMs / 1000.0) << name << ": three calls that would each wait the limit";
        EXPECT_EQ (allowed, 0) << name;
        EXPECT_EQ (log.newLinesStartingWith ("Audio: " + name + " did not answer within 0.5 s -- calls into it are skipped until it does").size(), 1)
            << name;
        EXPECT_EQ (log.newLinesStartingWith ("Audio: " + name + " is not answering -- skipped the first call").size(), 1) << name;
        EXPECT_EQ (log.newLinesStartingWith ("Audio: " + name + " is not answering -- skipped the second call").size(), 1) << name;

        server->resume();
        EXPECT_TRUE (awaitServer ([&] { return SoundServerCheck::serverAnswers (row.server); })) << name;
        EXPECT_TRUE (SoundServerCheck::mayCallServer (row.server, "the first call")) << name;
        EXPECT_EQ (log.newLinesStartingWith ("Audio: " + name + " answers again (after ").size(), 1) << name;

        // Silent again: the calls skipped before are logged again.
        server->stop();
        EXPECT_FALSE (SoundServerCheck::mayCallServer (row.server, "the first call")) << name;
        EXPECT_EQ (log.newLinesStartingWith ("Audio: " + name + " is not answering -- skipped the first call").size(), 2) << name;
        server->resume();
        EXPECT_TRUE (awaitServer ([&] { return SoundServerCheck::serverAnswers (row.server); })) << name;
    }
}

// The client library gives up on a server that took the connection and then said nothing after
// 30 s: that is no answer.
TEST (SoundServerCheck, ASoundServerSilentForLongerThanItsClientLibraryWaitsIsStillSilent)
{
    ensureLogging();
    PrivatePulseServer server;
    ASSERT_EQ (server.start (PrivatePulseServer::Output::none), "");
    ASSERT_TRUE (SoundServerCheck::serverAnswers (Server::pulse));
    const LogWatch log;

    server.pause();
    EXPECT_FALSE (SoundServerCheck::serverAnswers (Server::pulse));
    std::this_thread::sleep_for (std::chrono::seconds (35));
    EXPECT_FALSE (SoundServerCheck::serverAnswers (Server::pulse)) << server.daemonOutput();
    EXPECT_TRUE (log.newLinesStartingWith ("Audio: the sound server answers again").isEmpty());

    server.resume();
    EXPECT_TRUE (awaitServer ([] { return SoundServerCheck::serverAnswers (Server::pulse); }));
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the sound server answers again").size(), 1);
}

// A stopped server's queue fills as clients give up on it, and then refuses the next at once: a
// server that has stopped taking clients, not one that is gone. Only a socket that nobody listens
// on, or none, tells that there is no server to wait on.
TEST (SoundServerCheck, AStoppedServerWhoseQueueIsFullIsSilentUntilItTakesClientsAgain)
{
    ensureLogging();
    for (const auto& row : serverRows)
    {
        const juce::String name (row.name);
        const auto server = startAnswering (row);
        ASSERT_NE (server, nullptr);
        const LogWatch log;

        server->stop();
        const FullSocketQueue queue (server->socketPath());
        ASSERT_TRUE (queue.isFull()) << name << ": " << queue.size() << " connections queued";
        EXPECT_FALSE (SoundServerCheck::serverAnswers (row.server)) << name;
        std::this_thread::sleep_for (std::chrono::seconds (2));
        EXPECT_FALSE (SoundServerCheck::serverAnswers (row.server)) << name;
        EXPECT_TRUE (log.newLinesStartingWith ("Audio: " + name + " answers again").isEmpty()) << name;

        server->resume();
        EXPECT_TRUE (awaitServer ([&] { return SoundServerCheck::serverAnswers (row.server); })) << name;
        EXPECT_EQ (log.newLinesStartingWith ("Audio: " + name + " answers again (after ").size(), 1) << name;
    }
}

TEST (SoundServerCheck, AServerThatWentAwayAndLeftItsSocketIsNothingToWaitOn)
{
    PrivatePulseServer server;
    ASSERT_EQ (server.start (PrivatePulseServer::Output::none), "");
    server.kill();
    ASSERT_TRUE (juce::File (server.socketPath()).exists());
    EXPECT_LT (server.secondsTaken ([] { EXPECT_TRUE (SoundServerCheck::serverAnswers (Server::pulse)); }),
               SoundServerCheck::answerLimitMs / 1000.0);
}

// The client library takes its server list from PULSE_SERVER, else from its client configuration,
// and passes over an entry of another machine: refused there, it has no server to wait on,
// whatever server takes clients at a socket it did not try (the runtime folder's, here).
TEST (SoundServerCheck, ARefusalByTheServerListIsAnAnswerWhateverServerListensElsewhere)
{
    ensureLogging();
    PrivatePulseServer server;
    ASSERT_EQ (server.start (PrivatePulseServer::Output::none), "");
    const auto folder = juce::File (server.socketPath()).getParentDirectory();
    const auto configuration = folder.getChildFile ("elsewhere.conf");
    configuration.replaceWithText ("autospawn = no\ndefault-server = unix:" + folder.getFullPathName() + "/elsewhere/native\n");

    struct Row
    {
        const char* what;
        juce::String server;  // PULSE_SERVER, or empty for none
        bool libraryConnects; // whether the server sees the question's client
    };
    const Row rows[] = {
        { "a client configuration naming a missing socket", {}, false },
        { "another machine's entry", "{0123456789abcdef0123456789abcdef}unix:" + server.socketPath(), false },
        // The library takes the entry for its own: it names this machine as the program does.
        { "this machine's entry", "{" + PulseServerSockets::machineId() + "}unix:" + server.socketPath(), true },
    };
    for (const auto& row : rows)
    {
        const ScopedPulseVariables variables;
        ScopedPulseVariables::set ("PULSE_SERVER", row.server.isNotEmpty() ? row.server.toRawUTF8() : nullptr);
        ScopedPulseVariables::set ("PULSE_CLIENTCONFIG", configuration.getFullPathName().toRawUTF8());
        ScopedPulseVariables::set ("PULSE_RUNTIME_PATH", folder.getFullPathName().toRawUTF8());
        const LogWatch log;

        EXPECT_TRUE (SoundServerCheck::serverAnswers (Server::pulse)) << row.what;
        EXPECT_TRUE (log.newLinesStartingWith ("Audio: the sound server did not answer").isEmpty()) << row.what;
        if (row.libraryConnects)
            EXPECT_TRUE (awaitServer ([&] { return server.hasSeenClient (SoundServerCheck::clientName); })) << row.what;
        else
            EXPECT_FALSE (server.hasSeenClient (SoundServerCheck::clientName)) << row.what;
    }
}

// A server that denies the program's client access runs, and refuses every device that goes
// through it, which is a refused permission; the hardware of ALSA's type does not go through it.
TEST (SoundServerCheck, AServerThatDeniesTheProgramAccessRunsAndRefusesTheDevicesThatGoThroughIt)
{
    {
        PrivatePulseServer denying;
        ASSERT_EQ (denying.startDenyingAccess(), "");
        EXPECT_TRUE (SoundServerCheck::serverAnswers (Server::pulse));
        EXPECT_FALSE (SoundServerCheck::isServerAway (Server::pulse));
        EXPECT_TRUE (SoundServerCheck::doesDeviceServerDenyAccess ("ALSA", "default"));
        EXPECT_TRUE (SoundServerCheck::doesDeviceServerDenyAccess ("ALSA", "PulseAudio Sound Server"));
        EXPECT_FALSE (SoundServerCheck::doesDeviceServerDenyAccess ("ALSA", "HDA Intel PCH, ALC892 Analog; Front output / input"));
        EXPECT_FALSE (SoundServerCheck::doesDeviceServerDenyAccess ("JACK", "system"));
    }
    PrivatePulseServer taking;
    ASSERT_EQ (taking.start (PrivatePulseServer::Output::none), "");
    EXPECT_TRUE (SoundServerCheck::serverAnswers (Server::pulse));
    EXPECT_FALSE (SoundServerCheck::doesDeviceServerDenyAccess ("ALSA", "default"));
}
