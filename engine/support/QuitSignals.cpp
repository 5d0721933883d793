#include "engine/support/QuitSignals.h"
#include "engine/support/QuitWatchdog.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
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
std::atomic<int> firstSignal { 0 };
static_assert (std::atomic<int>::is_always_lock_free);
int pipeReadEnd = -1, pipeWriteEnd = -1;

void quitSignalHandler (int signalNumber)
{
    // A second signal: the user will not wait for the quit.
    int none = 0;
    if (! firstSignal.compare_exchange_strong (none, signalNumber))
        _exit (128 + signalNumber);

    const int savedErrno = errno;
    beginQuitBound();
    const auto byte = (unsigned char) signalNumber;
    [[maybe_unused]] const auto written = write (pipeWriteEnd, &byte, 1);
    errno = savedErrno;
}

sigset_t quitSignalSet()
{
    sigset_t set;
    sigemptyset (&set);
    for (const auto& signal : quitSignals)
        sigaddset (&set, signal.number);
    return set;
}

void setHandlers()
{
    struct sigaction action {};
    action.sa_handler = quitSignalHandler;
    action.sa_flags = SA_RESTART;
    sigemptyset (&action.sa_mask);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset (&ignore.sa_mask);

    for (size_t i = 0; i < quitSignals.size(); ++i)
        sigaction (quitSignals[i].number, ignoredAtStart[i] ? &ignore : &action, nullptr);
}
} // namespace

void installQuitSignalHandlers()
{
    jassert (pipeWriteEnd < 0);

    for (size_t i = 0; i < quitSignals.size(); ++i)
    {
        struct sigaction current {};
        ignoredAtStart[i] = sigaction (quitSignals[i].number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
    }

    int ends[2];
    if (pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // no descriptors left: the signals keep their default actions
    pipeReadEnd = ends[0];
    pipeWriteEnd = ends[1];

    const auto held = quitSignalSet();
    pthread_sigmask (SIG_BLOCK, &held, nullptr);
    setHandlers();
}

void deliverQuitSignals (std::function<void (int)> onQuit)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (pipeReadEnd < 0)
        return;

    juce::LinuxEventLoop::registerFdCallback (pipeReadEnd, [onQuit = std::move (onQuit)] (int fd)
    {
        unsigned char signalNumber = 0;
        if (read (fd, &signalNumber, 1) == 1)
            onQuit (signalNumber);
    });

    // JUCE's message manager has set a SIGINT handler of its own by now, which quits without the
    // close button's save, and replaces an ignored SIGINT: the handlers go back as they were.
    setHandlers();
    const auto held = quitSignalSet();
    pthread_sigmask (SIG_UNBLOCK, &held, nullptr);
}

int caughtQuitSignal()
{
    return firstSignal.load();
}

juce::String quitSignalName (int signalNumber)
{
    for (const auto& signal : quitSignals)
        if (signal.number == signalNumber)
            return signal.name;
    return "signal " + juce::String (signalNumber);
}
