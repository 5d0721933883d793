#pragma once
#include <juce_core/juce_core.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// A JACK server on the dummy back end (two capture and two playback ports), named after this
// process so that tests and other JACK users running at the same time stay apart; JUCE's JACK
// device type in this process talks to it. Stopped and waited for when the object goes. Test
// processes run one such server at a time: servers starting together have failed to start, or
// left a client without its device.
class JackDummyServer
{
public:
    JackDummyServer()
    {
        lockFile = open ("/tmp/sonolume-jack-dummy.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lockFile >= 0)
            while (flock (lockFile, LOCK_EX) != 0 && errno == EINTR) {}

        const auto name = "sonolume-test-" + juce::String (getpid());
        setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);
        setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);

        server = spawn ({ "jackd", "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "512" });
        if (server > 0)
        {
            const auto waiter = spawn ({ "jack_wait", "--wait", "--timeout", "20" });
            int status = 0;
            running = waiter > 0 && waitpid (waiter, &status, 0) == waiter && WIFEXITED (status) && WEXITSTATUS (status) == 0;
        }
    }

    ~JackDummyServer()
    {
        if (server > 0)
        {
            kill (server, SIGTERM);
            waitpid (server, nullptr, 0);
        }
        if (lockFile >= 0)
            close (lockFile); // lets the next server start
    }

    bool isRunning() const noexcept { return running; }

private:
    /** Starts the program with its output thrown away; its process id, or 0. */
    static pid_t spawn (std::initializer_list<const char*> arguments)
    {
        std::vector<char*> argv;
        for (const auto* argument : arguments)
            argv.push_back (const_cast<char*> (argument));
        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const auto failed = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        return failed == 0 ? pid : 0;
    }

    int lockFile = -1;
    pid_t server = 0;
    bool running = false;
};
