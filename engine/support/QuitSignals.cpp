#include "engine/support/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
struct QuitSignal
{
    int number;
    const char* name;
};

constexpr std::array<QuitSignal, 3> quitSignals { { { SIGINT, "SIGINT" }, { SIGTERM, "SIGTERM" }, { SIGHUP, "SIGHUP" } } };

// Set up before the handler is installed; the handler may then run on any thread at any time.
std::array<bool, quitSignals.size()> ignoredAtStart {};
std::atomic<bool> quitUnderWay { false };
static_assert (std::atomic<bool>::is_always_lock_free);
int pipeWriteEnd = -1;

void quitSignalHandler (int signalNumber)
{
    // A second signal: the user will not wait for the teardown.
    if (quitUnderWay.exchange (true))
        _exit (128 + signalNumber);

    const int savedErrno = errno;
    const auto byte = (unsigned char) signalNumber;
    [[maybe_unused]] const auto written = write (pipeWriteEnd, &byte, 1);
    errno = savedErrno;
}
} // namespace

void noteIgnoredQuitSignals()
{
    for (size_t i = 0; i < quitSignals.size(); ++i)
    {
        struct sigaction current {};
        ignoredAtStart[i] = sigaction (quitSignals[i].number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
    }
}

void installQuitSignalHandlers (std::function<void (int)> onQuit)
{
    JUCE_ASSERT_MESSAGE_THREAD
    jassert (pipeWriteEnd < 0);

    int ends[2];
    if (pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // no descriptors left: the signals keep their default actions

    pipeWriteEnd = ends[1];
    juce::LinuxEventLoop::registerFdCallback (ends[0], [onQuit = std::move (onQuit)] (int fd)
    {
        unsigned char signalNumber = 0;
        if (read (fd, &signalNumber, 1) == 1)
            onQuit (signalNumber);
    });

    struct sigaction action {};
    action.sa_handler = quitSignalHandler;
    action.sa_flags = SA_RESTART;
    sigemptyset (&action.sa_mask);

    // JUCE's message manager has set a SIGINT handler of its own by now, which quits without the
    // close button's save: a signal the program was started with ignored is ignored again.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset (&ignore.sa_mask);

    for (size_t i = 0; i < quitSignals.size(); ++i)
        sigaction (quitSignals[i].number, ignoredAtStart[i] ? &ignore : &action, nullptr);
}

juce::String quitSignalName (int signalNumber)
{
    for (const auto& signal : quitSignals)
        if (signal.number == signalNumber)
            return signal.name;
    return "signal " + juce::String (signalNumber);
}
