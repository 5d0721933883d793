#include "capture/video/ffmpeg/EncoderProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
int codeOf (int status)
{
    return WIFEXITED (status) ? WEXITSTATUS (status) : 1;
}

// Scoped spawn attributes and file actions, so that every return path destroys them.
struct SpawnSetup
{
    SpawnSetup()
    {
        posix_spawn_file_actions_init (&actions);
        posix_spawnattr_init (&attributes);
    }

    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy (&actions);
        posix_spawnattr_destroy (&attributes);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};
} // namespace

EncoderProcess::~EncoderProcess()
{
    if (exists())
    {
        kill();
        waitForExit (-1);
    }
}

bool EncoderProcess::spawn (const juce::StringArray& args, int outputFd, int errorFd, juce::String& error)
{
    std::vector<std::string> storage;
    for (const auto& arg : args)
        storage.push_back (arg.toStdString());
    std::vector<char*> argv;
    for (auto& arg : storage)
        argv.push_back (arg.data());
    argv.push_back (nullptr);

    SpawnSetup setup;
    posix_spawn_file_actions_addopen (&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    for (const auto& [fd, target] : { std::pair { outputFd, STDOUT_FILENO }, std::pair { errorFd, STDERR_FILENO } })
    {
        if (fd >= 0)
            posix_spawn_file_actions_adddup2 (&setup.actions, fd, target);
        else
            posix_spawn_file_actions_addopen (&setup.actions, target, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addclosefrom_np (&setup.actions, STDERR_FILENO + 1);

    // A group of its own keeps the terminal's Ctrl+C away from it (the program ends the encode by
    // closing its inputs, and asks for an early end itself) and lets a signal reach what it
    // started. SIGPIPE, ignored by the program, SIGINT, which a program started in the background
    // ignores, and the blocked signals of the calling thread go back to their defaults.
    sigset_t none, defaults;
    sigemptyset (&none);
    sigemptyset (&defaults);
    sigaddset (&defaults, SIGPIPE);
    sigaddset (&defaults, SIGINT);
    posix_spawnattr_setsigmask (&setup.attributes, &none);
    posix_spawnattr_setsigdefault (&setup.attributes, &defaults);
    posix_spawnattr_setpgroup (&setup.attributes, 0);
    posix_spawnattr_setflags (&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t child = 0;
    const auto result = posix_spawn (&child, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    if (result != 0)
    {
        error = juce::String (std::strerror (result));
        return false;
    }
    pid = child;
    exitCode = 1;
    signalled = false;
    return true;
}

bool EncoderProcess::hasEnded (int& code) const
{
    if (! exists())
        return true;

    siginfo_t info {};
    if (::waitid (P_PID, (id_t) pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0)
        return false;
    code = info.si_code == CLD_EXITED ? info.si_status : 1;
    return true;
}

bool EncoderProcess::waitForExit (int milliseconds)
{
    if (! exists())
        return true;

    // Awaited without reaping: while the ended child is not reaped, its group id names no other group.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
    for (;;)
    {
        siginfo_t info {};
        const auto waited = ::waitid (P_PID, (id_t) pid, &info, WEXITED | WNOWAIT | (milliseconds < 0 ? 0 : WNOHANG));
        if (waited == 0 && info.si_pid == pid)
            break;
        if (waited != 0 && errno == ECHILD)
        {
            pid = 0;
            exitCode = 1;
            return true;
        }
        if (waited != 0 && errno == EINTR)
            continue;
        if (milliseconds >= 0 && std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    // What a signalled child started may still hold its inputs or its file.
    if (signalled)
        ::kill (-pid, SIGKILL);

    int status = 0;
    auto reaped = ::waitpid (pid, &status, 0);
    while (reaped < 0 && errno == EINTR)
        reaped = ::waitpid (pid, &status, 0);
    exitCode = reaped == pid ? codeOf (status) : 1;
    pid = 0;
    return true;
}

void EncoderProcess::signalGroup (int signal)
{
    if (! exists())
        return;
    signalled = true;
    ::kill (-pid, signal);
}

void EncoderProcess::askToEnd()
{
    signalGroup (SIGINT);
}

void EncoderProcess::kill()
{
    signalGroup (SIGKILL);
}
