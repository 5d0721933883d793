#pragma once
#include <juce_core/juce_core.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// A JACK server on the dummy back end (two capture and two playback ports), named after this
// process so that tests and other JACK users running at the same time stay apart; JUCE's JACK
// device type in this process talks to it. Ended and waited for when the object goes, also when
// a test left it stopped, and killed with the test process if that dies first. Test processes run
// one such server at a time: servers starting together have failed to start, or left a client
// without its device.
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

        server = spawn ({ "setpriv", "--pdeathsig", "KILL", "jackd", "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "512" });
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
            kill (server, SIGCONT);
            waitpid (server, nullptr, 0);
        }
        if (lockFile >= 0)
            close (lockFile); // lets the next server start
    }

    bool isRunning() const noexcept { return running; }

    /** Stops the server (SIGSTOP): it answers no client until resume. */
    void stop() const { kill (server, SIGSTOP); }
    void resume() const { kill (server, SIGCONT); }

    /** A bound for a call that must not wait on the stopped server (a second or so at most),
        with room for a loaded machine. */
    static constexpr double stalledCallBoundSeconds = 5.0;

    /** Runs the call on this thread and returns how long it took, in seconds. A call still
        running after the rescue time gets the server resumed, so that it can end and the test
        goes on to fail on the time. */
    double secondsTaken (const std::function<void()>& call, double rescueSeconds = 20.0) const
    {
        std::mutex lock;
        std::condition_variable done;
        bool returned = false;
        std::thread rescuer ([&]
        {
            std::unique_lock hold (lock);
            if (! done.wait_for (hold, std::chrono::duration<double> (rescueSeconds), [&] { return returned; }))
                resume();
        });

        const auto begin = std::chrono::steady_clock::now();
        call();
        const auto took = std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
        {
            const std::lock_guard hold (lock);
            returned = true;
        }
        done.notify_one();
        rescuer.join();
        return took;
    }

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
