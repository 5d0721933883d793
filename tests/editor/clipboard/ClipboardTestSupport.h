#pragma once
#include "editor/clipboard/X11Clipboard.h"
#include "tests/SpawnArguments.h"
#include "tests/XvfbStarter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Clipboard tests run on an X display of their own, so that tests running side by side on the
// shared virtual display never take each other's clipboard, and read it back with xclip.
namespace cliptest
{
/** Xvfb on a display number it picks itself, named by DISPLAY while it runs. */
class OwnDisplay
{
public:
    OwnDisplay()
    {
        previous = std::getenv ("DISPLAY") != nullptr ? std::getenv ("DISPLAY") : "";
        const auto started = testsupport::startXvfb ({ "-screen", "0", "320x200x24" });
        pid = started.pid;
        name = started.display;
        if (name.isNotEmpty())
            setenv ("DISPLAY", name.toRawUTF8(), 1);
    }

    ~OwnDisplay()
    {
        setenv ("DISPLAY", previous.toRawUTF8(), 1);
        if (pid > 0)
        {
            kill (pid, SIGTERM);
            kill (pid, SIGCONT);
            waitpid (pid, nullptr, 0);
        }
    }

    /** Stops the server where it stands, as a hung one would: it keeps its clients' connections and
        answers nothing until it is resumed. */
    void pause() const
    {
        if (pid > 0)
            kill (pid, SIGSTOP);
    }

    void resume() const
    {
        if (pid > 0)
            kill (pid, SIGCONT);
    }

    juce::String name;

private:
    juce::String previous;
    pid_t pid = -1;
};

/** A test on its own display; the clipboard's owner ends before the display does. */
class OnOwnDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (display.name.isNotEmpty()) << "Xvfb did not start";
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        X11Clipboard::deleteInstance();
        folder.deleteRecursively();
    }

    /** Files of these names in the test's folder, each holding its own name; their full paths. */
    juce::StringArray makeFiles (const juce::StringArray& names) const
    {
        juce::StringArray paths;
        for (const auto& fileName : names)
        {
            const auto file = folder.getChildFile (fileName);
            EXPECT_TRUE (file.replaceWithText (fileName)) << fileName;
            paths.add (file.getFullPathName());
        }
        return paths;
    }

    OwnDisplay display;
    const juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("clipboard");
};

/** Waits up to the time for the condition; whether it came true. */
inline bool await (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}

struct Output
{
    int exitCode = -1;
    std::string bytes;
};

/** Runs the command found on PATH (ten seconds at most) with its standard input from the file;
    its exit code and, when asked for, its raw standard output. Started without juce::ChildProcess,
    which closes its pipe twice and so, in a test of threads, a descriptor another thread has just
    opened. */
inline Output run (const juce::StringArray& command, bool wantOutput = true, const juce::File& input = juce::File ("/dev/null"))
{
    const testsupport::SpawnArguments arguments ({ "timeout", "10" }, command);

    Output output;
    int fds[2];
    if (pipe2 (fds, O_CLOEXEC) != 0)
        return output;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, input.getFullPathName().toRawUTF8(), O_RDONLY, 0);
    if (wantOutput)
        posix_spawn_file_actions_adddup2 (&actions, fds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const auto started = posix_spawnp (&pid, arguments.program(), &actions, nullptr, arguments.argv(), environ) == 0;
    posix_spawn_file_actions_destroy (&actions);
    close (fds[1]);

    char buffer[4096];
    for (ssize_t n; started && (n = read (fds[0], buffer, sizeof (buffer))) != 0;)
        if (n > 0)
            output.bytes.append (buffer, (size_t) n);
        else if (errno != EINTR)
            break;
    close (fds[0]);

    int status = 0;
    if (started && waitpid (pid, &status, 0) == pid && WIFEXITED (status))
        output.exitCode = WEXITSTATUS (status);
    return output;
}

/** What xclip reads from the clipboard for the target. */
inline Output readClipboard (const juce::String& target)
{
    return run ({ "xclip", "-selection", "clipboard", "-t", target, "-o" });
}

/** Puts the text on the clipboard through xclip, which serves it from the background until another
    client takes the clipboard; whether it reads back. */
inline bool putTextOnClipboard (const juce::String& text)
{
    const auto input = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("clipboard-text");
    return input.replaceWithText (text)
        && run ({ "xclip", "-selection", "clipboard", "-i" }, false, input).exitCode == 0
        && await ([&] { return readClipboard ("UTF8_STRING").bytes == text.toStdString(); }, 5000);
}

/** How many owner threads run in this process, by the name the system keeps. */
inline int clipboardThreads()
{
    int count = 0;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == "Sonolume Clipbo")
            ++count;
    return count;
}

/** How many descriptors this process holds open. */
inline int openDescriptors()
{
    const std::filesystem::directory_iterator entries ("/proc/self/fd");
    return (int) std::distance (begin (entries), end (entries));
}

/** How many of them are sockets, as display connections are. */
inline int openSockets()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/fd"))
    {
        std::error_code error;
        count += std::filesystem::read_symlink (entry.path(), error).string().rfind ("socket:", 0) == 0 ? 1 : 0;
    }
    return count;
}
} // namespace cliptest
