#pragma once
#include "engine/devices/jack/AwaitWithin.h"
#include "engine/devices/jack/JackServerLink.h"
#include "tests/AwaitMessages.h"
#include "tests/engine/devices/RescuedCall.h"

#include <juce_core/juce_core.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// A JACK server on the dummy back end (two capture and two playback ports), under the tests' own
// name so that other JACK users running at the same time stay apart; the program's JACK device
// type in this process talks to it. Handed over once the program's client is on it: a loaded
// machine's server may refuse a client that it takes a moment later. Ended and waited for when the
// object goes, also when a test left it stopped, and killed with the test process if that dies
// first. Test processes run one such server at a time, in turn through a lock they share: servers
// starting together have failed to start, or left a client without its device. One name for all of
// them, since JACK's registry of servers keeps eight names and frees a name's entry only for a
// server of that name: servers killed under names of their own would fill it for good.
class JackDummyServer
{
public:
    /** Whether the server writes what its clients do into a log of its own (hasSeenClient). */
    enum class Clients
    {
        unlogged,
        logged
    };

    explicit JackDummyServer (Clients clients = Clients::unlogged) : logged (clients == Clients::logged)
    {
        lockFile = open ("/tmp/sonolume-jack-dummy.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lockFile >= 0)
            while (flock (lockFile, LOCK_EX) != 0 && errno == EINTR) {}

        setenv ("JACK_DEFAULT_SERVER", serverName.toRawUTF8(), 1);
        setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);
        startAgain();
    }

    ~JackDummyServer()
    {
        end();
        if (lockFile >= 0)
            close (lockFile); // lets the next server start
    }

    bool isRunning() const noexcept { return running; }

    /** Ends the server, as a restart from a JACK control panel does, and waits for it. */
    void end()
    {
        if (server > 0)
        {
            kill (server, SIGTERM);
            kill (server, SIGCONT);
            waitpid (server, nullptr, 0);
        }
        server = 0;
        running = false;
    }

    /** Starts the server (again, after end) under the same name; isRunning tells whether it did. */
    void startAgain()
    {
        removeWakeUpsLeftBehind();
        if (logged)
            server = spawn ({ "setpriv", "--pdeathsig", "KILL", "jackd", "--verbose", "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "512" },
                            clientLog.getFile());
        else
            server = spawn ({ "setpriv", "--pdeathsig", "KILL", "jackd", "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "512" });
        running = server > 0 && programClientOpens();
    }

    /** Stops the server (SIGSTOP): it answers no client until resume. Returns once it stands
        still and the program's client has run the cycles the server woke it for before: on a
        loaded machine those run late, and a question put meanwhile saw the server answer. */
    void stop() const
    {
        kill (server, SIGSTOP);
        awaitWithin (std::chrono::seconds (5), [this] { return processState() == 'T'; });
        awaitProgramCyclesStandStill();
    }
    void resume() const { kill (server, SIGCONT); }

    /** See testsupport::stalledCallBoundSeconds. */
    static constexpr double stalledCallBoundSeconds = testsupport::stalledCallBoundSeconds;

    /** Runs the call on this thread and returns how long it took, in seconds; the server is
        resumed should the call still run after the rescue time. */
    double secondsTaken (const std::function<void()>& call, double rescueSeconds = 20.0) const
    {
        return testsupport::secondsTaken (call, [this] { resume(); }, rescueSeconds);
    }

    /** The socket on which the server takes its clients. */
    juce::String socketPath() const { return JackServerLink::socketPath(); }

    /** Whether a client of that name has opened on the server (one that logs its clients). */
    bool hasSeenClient (const juce::String& name) const { return clientsOpened (name) > 0; }

    /** How many clients of that name have opened on the server (one that logs its clients). */
    int clientsOpened (const juce::String& name) const
    {
        int opened = 0;
        for (const auto& line : juce::StringArray::fromLines (clientLog.getFile().loadFileAsString()))
            if (line.contains ("ClientExternalOpen") && line.endsWith ("name = " + name))
                ++opened;
        return opened;
    }

    /** Sets the server's block size with jack_bufsize, as from a JACK control panel, dispatching
        messages meanwhile unless the message thread is busy (it then sleeps for the first 1.5 s,
        as a long paint or load would hold it); an empty text, or what jack_bufsize said where it
        failed. A loaded machine's server may refuse its client, which is started again then. */
    juce::String setBlockSize (int size, bool messageThreadBusy) const
    {
        juce::String said;
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            juce::ChildProcess child;
            if (! child.start ("jack_bufsize " + juce::String (size)))
                return "jack_bufsize did not start";
            if (messageThreadBusy)
                juce::Thread::sleep (1500);
            testsupport::await ([&child] { return ! child.isRunning(); }, 20000, 10);
            said = child.readAllProcessOutput();
            if (child.getExitCode() == 0)
                return {};
            if (! said.contains ("Cannot open"))
                break;
        }
        return said.isNotEmpty() ? said : "jack_bufsize failed";
    }

    /** The ports that clients of that name have registered on the server (one that logs its
        clients), without the client's name, in order, once each time. */
    juce::StringArray portsRegistered (const juce::String& name) const
    {
        juce::StringArray ports;
        for (const auto& line : juce::StringArray::fromLines (clientLog.getFile().loadFileAsString()))
            if (line.contains ("JackEngine::PortRegister") && line.contains ("name = " + name + ":"))
                ports.add (line.fromFirstOccurrenceOf ("name = " + name + ":", false, false).upToFirstOccurrenceOf (" ", false, false));
        return ports;
    }

private:
    /** Removes the wake-up words that servers of the name left behind; called in turn, with none
        of them running. jackd 1.9.21 wakes each client through a futex in a file named after the
        server and the client ("jack_sem.0_sonolume-test_Sonolume", without the user's number for a
        server shared by users), leaves it behind for a client still on it as it ends, and takes it
        up again for the next client of that name on the next server. A test process whose server
        has ended may live on (a table's next row, its teardown) with its client's thread still
        waiting on that word: it took the wakes of the next test's client, which then ran at half
        speed or less. */
    void removeWakeUpsLeftBehind() const
    {
        const auto named = "jack_sem.*_" + serverName + "_*;jack_sem." + serverName + "_*";
        for (const auto& file : juce::File ("/dev/shm").findChildFiles (juce::File::findFiles, false, named))
            file.deleteFile();
    }

    /** The server's state as /proc tells it ('T' once stopped); 0 where it cannot be read. */
    char processState() const
    {
        const auto stat = juce::File ("/proc/" + juce::String (server) + "/stat").loadFileAsString();
        const auto state = stat.fromLastOccurrenceOf (")", false, false).trimStart();
        return state.isEmpty() ? 0 : (char) state[0];
    }

    /** Waits, at most five seconds, until the program's client has run no cycle for 200 ms. */
    static void awaitProgramCyclesStandStill()
    {
        auto* link = JackServerLink::get();
        auto client = std::make_shared<JackServerLink::ClientPtr>();
        if (link == nullptr || link->run ([client] (const JackServerLink::ClientPtr& live) { *client = live; }, 1000) != JackServerLink::Outcome::done
            || *client == nullptr)
            return;

        using Clock = std::chrono::steady_clock;
        auto seen = (*client)->getCycles();
        auto changedAt = Clock::now();
        awaitWithin (std::chrono::seconds (5), [&]
        {
            if (const auto cycles = (*client)->getCycles(); cycles != seen)
            {
                seen = cycles;
                changedAt = Clock::now();
            }
            return Clock::now() - changedAt >= std::chrono::milliseconds (200);
        });
    }

    /** Whether the program's client is on the server within twenty seconds, asked again each time
        the server refuses it or does not take it within a few seconds. */
    bool programClientOpens()
    {
        auto* link = JackServerLink::get();
        const auto giveUp = juce::Time::getMillisecondCounter() + 20000u;
        while (link != nullptr && juce::Time::getMillisecondCounter() < giveUp)
        {
            if (waitpid (server, nullptr, WNOHANG) == server)
            {
                server = 0;
                return false;
            }
            if (JackServerLink::isServerRunning() && link->run ([] (const JackServerLink::ClientPtr&) {}, 5000) == JackServerLink::Outcome::done)
                return true;
            juce::Thread::sleep (50);
        }
        return false;
    }

    /** Starts the program with its output in the file, or thrown away; its process id, or 0. */
    static pid_t spawn (std::initializer_list<const char*> arguments, const juce::File& output = juce::File ("/dev/null"))
    {
        std::vector<char*> argv;
        for (const auto* argument : arguments)
            argv.push_back (const_cast<char*> (argument));
        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, output.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT, 0644);
        posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = 0;
        const auto failed = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        return failed == 0 ? pid : 0;
    }

    const bool logged;
    const juce::String serverName = "sonolume-test";
    const juce::TemporaryFile clientLog { ".log" };
    int lockFile = -1;
    pid_t server = 0;
    bool running = false;
};
