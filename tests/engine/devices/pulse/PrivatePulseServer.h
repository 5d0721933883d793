#pragma once
#include "tests/SpawnArguments.h"
#include "tests/engine/devices/RescuedCall.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// A sound server of the test's own: a private daemon whose default output is a null sink at
// 48 kHz, reached through its own socket and runtime folder, never autospawned. Every client of
// this process, and every player it starts, talks to it and to no other server while the object
// lives. Header-only, as the benchmarks use it too. Made and used on one thread.
class PrivatePulseServer
{
public:
    PrivatePulseServer()
    {
        // Made at once: tests in processes side by side must not share a folder.
        char pattern[] = "/tmp/sonolume-pulse-XXXXXX";
        folder = juce::File (juce::String (mkdtemp (pattern)));
        folder.getChildFile ("runtime").createDirectory();
        folder.getChildFile ("state").createDirectory();
        chmod (folder.getChildFile ("runtime").getFullPathName().toRawUTF8(), 0700);
        folder.getChildFile ("client.conf").replaceWithText ("autospawn = no\n");

        setVariable ("PULSE_SERVER", "unix:" + socket().getFullPathName());
        setVariable ("PULSE_CLIENTCONFIG", folder.getChildFile ("client.conf").getFullPathName());
        setVariable ("PULSE_RUNTIME_PATH", folder.getChildFile ("runtime").getFullPathName());
        setVariable ("PULSE_STATE_PATH", folder.getChildFile ("state").getFullPathName());
        // No session bus: the daemon gives up on it at once instead of looking for one.
        setVariable ("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder.getChildFile ("no-bus").getFullPathName());
    }

    ~PrivatePulseServer()
    {
        kill();
        for (const auto& name : variables)
            unsetenv (name.toRawUTF8());
        // JUCE takes a socket for a folder and cannot delete it.
        unlink (socket().getFullPathName().toRawUTF8());
        folder.deleteRecursively();
    }

    /** What the server has for an output. */
    enum class Output
    {
        none,           // no sink, so no monitor
        silentSink,     // a null sink with nothing playing, which renders in blocks of 2 s
        playingSilence  // the null sink rendering every few ms for a player of zeros
    };

    /** Starts the daemon, again after a kill, and waits until it takes clients: an empty text, or
        why it did not come up. */
    juce::String start (Output output = Output::playingSilence)
    {
        return startWith ("--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket().getFullPathName(), output);
    }

    /** Starts the daemon where this process's clients reach it only on a local TCP port, with a
        cookie they do not have: it runs, and denies them access. An empty text, or why not. */
    juce::String startDenyingAccess()
    {
        const auto port = freeLocalPort();
        if (port <= 0)
            return "no free local port";
        const auto cookie = folder.getChildFile ("server-cookie");
        juce::MemoryBlock secret (256);
        juce::Random().fillBitsRandomly (secret.getData(), secret.getSize());
        cookie.replaceWithData (secret.getData(), secret.getSize());
        tcpPort = port;
        setVariable ("PULSE_SERVER", "tcp:127.0.0.1:" + juce::String (port));
        return startWith ("--load=module-native-protocol-tcp listen=127.0.0.1 port=" + juce::String (port)
                              + " auth-anonymous=0 auth-cookie-enabled=1 auth-cookie=" + cookie.getFullPathName(),
                          Output::none);
    }

    /** Kills the daemon as a crash would: its clients lose their connection. */
    void kill()
    {
        end (daemon);
        daemon = -1;
        for (const auto player : players)
            end (player);
        players.clear();
    }

    /** Stops the daemon where it stands, as a hung server would: it keeps its clients' connections
        and answers nothing until it is resumed. */
    void pause() { signalDaemon (SIGSTOP); }

    void resume() { signalDaemon (SIGCONT); }

    /** Runs the call on this thread and returns how long it took, in seconds; the daemon is
        resumed should the call still run after the rescue time. */
    double secondsTaken (const std::function<void()>& call, double rescueSeconds = 20.0)
    {
        return testsupport::secondsTaken (call, [this] { resume(); }, rescueSeconds);
    }

    /** Whether a client of that name has been on the server and left it again. */
    bool hasSeenClient (const juce::String& name) const
    {
        for (const auto& line : juce::StringArray::fromLines (folder.getChildFile ("daemon.log").loadFileAsString()))
            if (line.contains ("client.c: Freed ") && line.endsWith (" \"" + name + "\""))
                return true;
        return false;
    }

    /** Starts a player of raw 48 kHz float stereo, with that latency; an empty text, or why it
        could not. It ends with its file, or with the daemon. */
    juce::String play (const juce::File& rawStereoFloat, int latencyMilliseconds = 50)
    {
        juce::String error;
        const auto player = spawn ({ "pacat", "--playback", "--raw", "--format=float32le", "--rate=48000", "--channels=2",
                                     "--latency-msec=" + juce::String (latencyMilliseconds), rawStereoFloat.getFullPathName() },
                                   folder.getChildFile ("pacat.out"), error);
        if (player >= 0)
            players.push_back (player);
        return error;
    }

    /** Writes a sine of that frequency and peak level into a raw 48 kHz float stereo file. */
    juce::File writeSine (double hertz, double peakDecibels, double seconds) const
    {
        const auto peak = std::pow (10.0, peakDecibels / 20.0);
        const auto frames = (int) (seconds * 48000.0);
        juce::MemoryBlock data ((size_t) frames * 2 * sizeof (float));
        auto* samples = static_cast<float*> (data.getData());
        for (int i = 0; i < frames; ++i)
            samples[2 * i] = samples[2 * i + 1] = (float) (peak * std::sin (juce::MathConstants<double>::twoPi * hertz * i / 48000.0));

        const auto file = folder.getChildFile ("sine.raw");
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    }

    /** The socket on which the daemon takes its clients (PULSE_SERVER). */
    juce::String socketPath() const { return socket().getFullPathName(); }

    juce::String daemonOutput() const
    {
        return folder.getChildFile ("daemon.out").loadFileAsString() + folder.getChildFile ("daemon.log").loadFileAsString();
    }

private:
    juce::File socket() const { return folder.getChildFile ("native"); }

    juce::String startWith (const juce::String& protocol, Output output)
    {
        juce::StringArray args { "pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
                                 "--realtime=no", "--high-priority=no", "--disable-shm=yes",
                                 "--log-level=info", "--log-target=file:" + folder.getChildFile ("daemon.log").getFullPathName(),
                                 protocol };
        if (output != Output::none)
            args.add ("--load=module-null-sink sink_name=desktop rate=48000 channels=2 format=float32le");

        juce::String error;
        daemon = spawn (args, folder.getChildFile ("daemon.out"), error);
        if (daemon < 0)
            return error;

        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (5);
        while (std::chrono::steady_clock::now() < giveUp)
        {
            if (acceptsClients())
                return output == Output::playingSilence ? playSilence() : juce::String();
            if (waitpid (daemon, nullptr, WNOHANG) == daemon)
            {
                daemon = -1;
                return "pulseaudio ended at once:\n" + daemonOutput();
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
        kill();
        return "pulseaudio took no clients within 5 s:\n" + daemonOutput();
    }

    void setVariable (const juce::String& name, const juce::String& value)
    {
        setenv (name.toRawUTF8(), value.toRawUTF8(), 1);
        variables.add (name);
    }

    /** Runs a tool to its end; what it wrote. */
    juce::String runTool (const juce::StringArray& args) const
    {
        const auto output = folder.getChildFile ("tool.out");
        output.deleteFile();
        juce::String error;
        const auto tool = spawn (args, output, error);
        if (tool < 0)
            return error;
        waitpid (tool, nullptr, 0);
        return output.loadFileAsString();
    }

    /** A null sink renders its blocks at the latency asked for only once it is resumed with a
        player on it; until then its first block takes 2 s. */
    juce::String playSilence()
    {
        if (const auto error = play (juce::File ("/dev/zero"), 10); error.isNotEmpty())
            return error;

        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (2);
        while (runTool ({ "pactl", "list", "short", "sink-inputs" }).trim().isEmpty())
        {
            if (std::chrono::steady_clock::now() > giveUp)
                return "the player of silence did not connect:\n" + folder.getChildFile ("pacat.out").loadFileAsString();
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        runTool ({ "pactl", "suspend-sink", "desktop", "1" });
        runTool ({ "pactl", "suspend-sink", "desktop", "0" });
        return {};
    }

    bool acceptsClients() const
    {
        if (tcpPort > 0)
        {
            const auto address = localAddress (tcpPort);
            const auto fd = ::socket (AF_INET, SOCK_STREAM, 0);
            const auto connected = ::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
            ::close (fd);
            return connected;
        }
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        socket().getFullPathName().copyToUTF8 (address.sun_path, sizeof (address.sun_path));
        const auto fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
        const auto connected = ::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
        ::close (fd);
        return connected;
    }

    static sockaddr_in localAddress (int port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons ((uint16_t) port);
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        return address;
    }

    /** A local TCP port that nobody listens on just now, as the kernel hands one out. */
    static int freeLocalPort()
    {
        auto address = localAddress (0);
        const auto fd = ::socket (AF_INET, SOCK_STREAM, 0);
        socklen_t size = sizeof (address);
        const auto bound = ::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0
                        && ::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &size) == 0;
        ::close (fd);
        return bound ? ntohs (address.sin_port) : 0;
    }

    static bool isOnPath (const juce::String& program)
    {
        for (const auto& folder : juce::StringArray::fromTokens (juce::String (std::getenv ("PATH")), ":", {}))
            if (juce::File::isAbsolutePath (folder) && juce::File (folder).getChildFile (program).existsAsFile())
                return true;
        return false;
    }

    /** Starts the program found on the path with its output in the file; its id, or -1 and why.
        It is killed when this thread ends, so that a test that dies leaves no server behind. */
    static pid_t spawn (const juce::StringArray& args, const juce::File& output, juce::String& error)
    {
        if (! isOnPath (args[0]))
        {
            error = args[0] + " is not installed: scripts/setup installs pulseaudio and pulseaudio-utils";
            return -1;
        }

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, output.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);

        const testsupport::SpawnArguments arguments ({ "setpriv", "--pdeathsig", "KILL" }, args);

        pid_t pid = -1;
        const auto result = posix_spawnp (&pid, arguments.program(), &actions, nullptr, arguments.argv(), environ);
        posix_spawn_file_actions_destroy (&actions);
        if (result == 0)
            return pid;

        error = args[0] + " could not be started (" + juce::String (std::strerror (result)) + ")";
        return -1;
    }

    void signalDaemon (int signal) const
    {
        if (daemon > 0)
            ::kill (daemon, signal);
    }

    static void end (pid_t pid)
    {
        if (pid <= 0)
            return;
        ::kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }

    juce::File folder;
    juce::StringArray variables;
    pid_t daemon = -1;
    /** The TCP port of a daemon that denies access; 0 for one on its socket. */
    int tcpPort = 0;
    std::vector<pid_t> players;
};
