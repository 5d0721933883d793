/*
 * Gives a test a private X display by running the test twice. The first run starts Xvfb, twm and
 * the clients, then spawns the test program again with DISPLAY and a marker variable set; the
 * second run finds the marker and carries out the scenario. The child's exit status carries the
 * verdict back, and its output is quoted if it fails. The remaining functions call X command line
 * tools and parse their text, so they act on whichever display the calling process has in its
 * environment.
 */
#include "tests/canvas/window/OwnDisplay.h"
#include "tests/SpawnArguments.h"
#include "tests/TestSupport.h"
#include "tests/XvfbStarter.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace owndisplay
{
namespace
{
const char* const scenarioVariable = "SONOLUME_OWN_DISPLAY_SCENARIO";

// twm with the fonts Xvfb has built in and windows placed where they ask; without frames, no title
// bars or borders.
const char* const twmConfig = "RandomPlacement\nTitleFont \"fixed\"\nMenuFont \"fixed\"\n"
                              "IconFont \"fixed\"\nResizeFont \"fixed\"\nIconManagerFont \"fixed\"\n";
const char* const noFrames = "NoTitle\nBorderWidth 0\n";

// A child process to end later. Entries are added only for a process that did start: a pid of -1
// passed to kill would signal every process the user may signal.
struct Spawned
{
    pid_t pid = -1;
    std::string what;
};

/** Starts a program found on PATH with extra environment entries; its standard output and error
    go to the given file (or /dev/null). */
pid_t spawn (const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
             const std::string& outputPath = "/dev/null")
{
    const testsupport::SpawnArguments spawned (arguments);

    std::vector<std::string> environment (extraEnvironment);
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry (*e);
        // The name keeps its '=', so that DISPLAY= replaces that variable alone and not a longer
        // name that begins the same way.
        const auto name = entry.substr (0, entry.find ('=') + 1);
        const bool replaced = std::any_of (extraEnvironment.begin(), extraEnvironment.end(),
                                           [&] (const std::string& x) { return x.rfind (name, 0) == 0; });
        // SESSION_MANAGER is dropped so that the started programs do not join the session of the
        // desktop the tests run on.
        if (! replaced && name != "SESSION_MANAGER=")
            environment.push_back (entry);
    }
    std::vector<char*> envp;
    // By reference, because envp points into these strings: environment must not change or go away
    // until the spawn is done.
    for (auto& e : environment)
        envp.push_back (e.data());
    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they were added, so standard error joins the file that standard
    // output has just been opened on.
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);

    pid_t pid = -1;
    // posix_spawnp returns an error number, not -1, and leaves the pid unspecified on failure, so
    // it is reset here.
    if (posix_spawnp (&pid, spawned.program(), &actions, nullptr, spawned.argv(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy (&actions);
    return pid;
}

/** Waits for the process to end; its exit status, or -1 when it outlived the timeout. */
int awaitExit (pid_t pid, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the process runs. Death by a signal maps to 128
        // plus its number, for example 137 for SIGKILL (9), so no ended process yields the -1 of a
        // timeout.
        if (waitpid (pid, &status, WNOHANG) == pid)
            return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        if (juce::Time::getMillisecondCounter() >= end)
            return -1;
        juce::Thread::sleep (5);
    }
}

/** Xvfb on a display number it picks itself; the display's name, or empty. */
juce::String startXvfb (std::vector<Spawned>& started)
{
    const auto xvfb = testsupport::startXvfb ({ "-screen", "0", "1280x800x24", "-dpi", "96" });
    if (xvfb.pid < 0)
        return {};
    started.push_back ({ xvfb.pid, "Xvfb" });
    return xvfb.display;
}

::testing::AssertionResult stopAll (std::vector<Spawned>& started)
{
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    // In reverse order of starting: the clients go first, then twm, and Xvfb last, so that none of
    // them loses its display while it is still running.
    for (auto it = started.rbegin(); it != started.rend(); ++it)
    {
        kill (it->pid, SIGTERM);
        if (awaitExit (it->pid, 5000) < 0)
        {
            kill (it->pid, SIGKILL);
            awaitExit (it->pid, 5000);
        }
        // Signal 0 only asks whether the process exists. An ended child that was not reaped still
        // counts as existing, so ESRCH also proves the reaping.
        if (kill (it->pid, 0) == 0 || errno != ESRCH)
            result = ::testing::AssertionFailure() << it->what << " (pid " << it->pid << ") is still there";
    }
    started.clear();
    return result;
}
} // namespace

bool runsScenarioHere (const std::vector<std::vector<std::string>>& clients, Frames frames)
{
    if (std::getenv (scenarioVariable) != nullptr)
    {
        testsupport::prepareDisplayForWindows();
        // twm gives the focus to the window under the pointer: the pointer waits in a corner
        // where the tests open none, so that only the test moves the focus.
        EXPECT_TRUE (runTool ({ "xdotool", "mousemove", "--sync", "1279", "799" }).isEmpty());
        return true;
    }

    // From here on failures are recorded without leaving the function, so that stopAll is reached
    // on each path.
    std::vector<Spawned> started;
    const auto display = startXvfb (started);
    EXPECT_TRUE (display.isNotEmpty()) << "Xvfb did not start";

    if (display.isNotEmpty())
    {
        const std::string displayEntry = "DISPLAY=" + display.toStdString();
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        const auto config = home.getChildFile ("twmrc");
        config.replaceWithText (juce::String (twmConfig) + (frames == Frames::none ? noFrames : ""));
        if (const auto pid = spawn ({ "twm", "-f", config.getFullPathName().toStdString() }, { displayEntry }); pid > 0)
            started.push_back ({ pid, "twm" });
        else
            ADD_FAILURE() << "twm did not start";

        // Neither twm nor the clients are waited for: the scenario itself must await the windows
        // it needs, as with awaitManaged or a search with --sync.
        for (const auto& client : clients)
        {
            if (const auto pid = spawn (client, { displayEntry }); pid > 0)
                started.push_back ({ pid, client.front() });
            else
                ADD_FAILURE() << client.front() << " did not start";
        }

        // This same test again, on the display, in a process of its own.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The full name selects just this test, which then takes the branch at the top because of
        // the marker variable.
        const auto filter = std::string ("--gtest_filter=") + test->test_suite_name() + "." + test->name();
        const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
        const auto output = home.getChildFile (juce::String (test->name()) + "-scenario.txt");
        const auto pid = spawn ({ program, filter }, { displayEntry, std::string (scenarioVariable) + "=1" },
                                output.getFullPathName().toStdString());
        // Up to two minutes. -1 means the child is still running and has to be killed and reaped;
        // -2 means it never started. Neither can be a real exit status, and both fail the check
        // below.
        const auto status = pid > 0 ? awaitExit (pid, 120000) : -2;
        if (status == -1)
        {
            kill (pid, SIGKILL);
            awaitExit (pid, 5000);
        }
        EXPECT_EQ (status, 0) << "the scenario on " << display << " failed:\n" << output.loadFileAsString();
    }

    EXPECT_TRUE (stopAll (started));
    return false;
}

juce::String runTool (const juce::StringArray& arguments)
{
    juce::StringArray command { "timeout", "10" }; // a tool waiting with --sync never blocks the test
    command.addArray (arguments);
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = process.readAllProcessOutput();
    // The output is read to its end before the wait, so a full pipe cannot block the tool. When
    // timeout cuts a tool short it exits with 124, which gives an empty string like any other
    // failure; the 15 seconds here outlast its ten.
    return process.waitForProcessToFinish (15000) && process.getExitCode() == 0 ? output : juce::String();
}

void writeDesktop (const juce::String& workAreas, const juce::String& currentDesktop)
{
    const auto write = [] (const char* property, const juce::String& value)
    {
        // Removing the property differs from writing an empty one: a reader then finds none at
        // all. When set, 32c tells xprop to store 32-bit cardinals, from a list such as "0, 30,
        // 1280, 690".
        if (value.isEmpty())
            runTool ({ "xprop", "-root", "-remove", property });
        else
            runTool ({ "xprop", "-root", "-f", property, "32c", "-set", property, value });
    };
    write ("_NET_WORKAREA", workAreas);
    write ("_NET_CURRENT_DESKTOP", currentDesktop);
}

juce::String windowIdOf (const juce::Component& component)
{
    const auto* peer = component.getPeer();
    // Decimal, which the X tools accept as well as hexadecimal; empty while the component is not
    // on the desktop.
    return peer != nullptr ? juce::String ((juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle()) : juce::String();
}

bool awaitManaged (const juce::Component& component)
{
    const auto id = windowIdOf (component);
    // The id is read once, before the wait, so the component must already have its native window.
    // For a missing property xprop prints the name WM_STATE too, hence the search for the text of
    // its value.
    return await ([&] { return runTool ({ "xprop", "-id", id, "WM_STATE" }).contains ("window state"); });
}

std::vector<juce::int64> windowsFromTheTop()
{
    std::vector<juce::int64> windows;
    for (const auto& line : juce::StringArray::fromLines (runTool ({ "xwininfo", "-root", "-children" })))
        if (const auto child = line.trim(); child.startsWith ("0x"))
            windows.push_back (child.upToFirstOccurrenceOf (" ", false, false).getHexValue64());
    return windows;
}

juce::int64 topLevelWindowOf (const juce::Component& component)
{
    auto id = "0x" + juce::String::toHexString (windowIdOf (component).getLargeIntValue());
    // Climbs one parent at a time until the parent is the root. With a client in a frame, the
    // first pass moves to the frame and the second stops there. A failed tool gives an empty line
    // and ends the climb at the window reached so far; the limit of 8 bounds the number of tool
    // runs.
    for (int depth = 0; depth < 8; ++depth)
    {
        const auto parentLine = runTool ({ "xwininfo", "-tree", "-id", id })
                                    .fromFirstOccurrenceOf ("Parent window id: ", false, false)
                                    .upToFirstOccurrenceOf ("\n", false, false);
        if (parentLine.isEmpty() || parentLine.contains ("(the root window)"))
            break;
        id = parentLine.upToFirstOccurrenceOf (" ", false, false);
    }
    return id.getHexValue64();
}

juce::Point<int> placeOnDisplay (const juce::Component& component)
{
    // Stays at -1, -1 when the tool fails, as it does for a component without a native window. The
    // "Relative" lines xwininfo also prints are passed over, since they measure from the parent
    // and not from the screen.
    juce::Point<int> place (-1, -1);
    for (const auto& line : juce::StringArray::fromLines (runTool ({ "xwininfo", "-id", windowIdOf (component) })))
    {
        if (line.trim().startsWith ("Absolute upper-left X:"))
            place.x = line.fromLastOccurrenceOf (":", false, false).trim().getIntValue();
        if (line.trim().startsWith ("Absolute upper-left Y:"))
            place.y = line.fromLastOccurrenceOf (":", false, false).trim().getIntValue();
    }
    return place;
}
} // namespace owndisplay
