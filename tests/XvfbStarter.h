#pragma once
#include "tests/SpawnArguments.h"

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// Starts a virtual X display of a test's own, for tests that must not share the display with
// tests running beside them.
namespace testsupport
{
struct StartedXvfb
{
    pid_t pid = -1;        // -1: it did not start; else the caller ends and reaps it
    juce::String display;  // ":N", or empty when Xvfb named no display within ten seconds
};

/** Xvfb on a display number it picks itself, with the arguments added (the screen, say); its
    output goes nowhere. It ends when the thread that started it does, also when the test
    program is killed. */
inline StartedXvfb startXvfb (const std::vector<std::string>& extraArguments)
{
    constexpr int displayFd = 3; // where Xvfb writes the number of the display it chose
    StartedXvfb started;
    int fds[2];
    if (pipe2 (fds, O_CLOEXEC) != 0)
        return started;

    std::vector<std::string> arguments { "setpriv", "--pdeathsig", "TERM", "Xvfb", "-displayfd", std::to_string (displayFd), "-nolisten", "tcp", "-noreset" };
    arguments.insert (arguments.end(), extraArguments.begin(), extraArguments.end());
    const SpawnArguments spawned (std::move (arguments));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2 (&actions, fds[1], displayFd);
    if (posix_spawnp (&started.pid, spawned.program(), &actions, nullptr, spawned.argv(), environ) != 0)
        started.pid = -1;
    posix_spawn_file_actions_destroy (&actions);
    close (fds[1]);

    std::string number;
    pollfd p { fds[0], POLLIN, 0 };
    while (started.pid > 0 && number.find ('\n') == std::string::npos && poll (&p, 1, 10000) > 0)
    {
        char buffer[16];
        const auto n = read (fds[0], buffer, sizeof (buffer));
        if (n <= 0)
            break;
        number.append (buffer, (size_t) n);
    }
    close (fds[0]);

    const auto trimmed = juce::String (number).trim();
    if (trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789"))
        started.display = ":" + trimmed;
    return started;
}
} // namespace testsupport
