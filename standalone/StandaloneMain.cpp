// The standalone program's entry point: JUCE's own, with SIGINT, SIGTERM and SIGHUP turned into the
// quit of the window's close button (the processor state saved, then the normal teardown), and the
// quit's bound watched from the program's first moment, whatever the message thread is doing. A
// start without a display ends at once with a word on why. An end that leaves work to threads of
// its own says what, and ends without destroying the static objects those threads still use.
#include "canvas/window/PointerFocus.h"
#include "canvas/window/WindowPlacement.h"
#include "engine/support/LeftBehind.h"
#include "engine/support/Log.h"
#include "engine/support/QuitSignals.h"
#include "engine/support/QuitWatchdog.h"
#include "DisplayCheck.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <cstdio>
#include <mutex>
#include <unistd.h>

// Defined by JUCE's standalone wrapper: makes its application object.
juce::JUCEApplicationBase* juce_CreateApplication();

namespace
{
// Longer than the 17 s a video encoder may take to end as its take is finished.
constexpr int quitLimitSeconds = 30;

// Tests only: SONOLUME_TEST_HOLD_QUIT_MS holds the message thread that long after a signal's quit began.
int quitHoldMs = 0;

/** Logs who asked for the quit, once: from a thread the watch starts as the bound begins, or
    from the message thread as a signal reaches it, whichever comes first; the other waits for
    the line, so that it comes before the teardown's. */
void logQuitRequest()
{
    static std::once_flag once;
    std::call_once (once, []
    {
        ensureLogging();
        const auto signalNumber = caughtQuitSignal();
        logLine ("shutdown: quit requested by " + (signalNumber != 0 ? quitSignalName (signalNumber) : juce::String ("the window's close")));
    });
}

void quitBySignal (int)
{
    logQuitRequest();

    // The wrapper answers a quit the system asks for as its close button does: it saves the
    // processor state, then quits (after closing any modal dialog).
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();

    if (quitHoldMs > 0)
        juce::Thread::sleep (quitHoldMs);
}

// The window's close reaches the wrapper alone, which asks JUCE to quit: the watch asks the
// message manager whether a quit was asked for, until JUCE deletes it.
struct StopAskingForTheQuit : public juce::DeletedAtShutdown
{
    ~StopAskingForTheQuit() override { watchForQuit (nullptr); }
};

void watchForTheWindowsClose()
{
    auto* messageManager = juce::MessageManager::getInstance();
    watchForQuit ([messageManager] { return messageManager->hasStopMessageBeenSent(); });
    new StopAskingForTheQuit();
}

// Runs once JUCE's message manager exists, which has just set JUCE's own SIGINT handler: that
// one quits without saving the state.
juce::JUCEApplicationBase* createApplication()
{
    quitHoldMs = juce::SystemStats::getEnvironmentVariable ("SONOLUME_TEST_HOLD_QUIT_MS", {}).getIntValue();
    deliverQuitSignals (quitBySignal);
    watchForTheWindowsClose();
    // Before the wrapper makes its window, which it places at once.
    placeWindowsByTheirClientPosition();
    answerFocusWithThePointersWindow();
    return juce_CreateApplication();
}
} // namespace

int main (int argc, char* argv[])
{
    if (! canOpenTheDisplay())
        return 1;

    // A write into the pipe of an ffmpeg that has gone fails with EPIPE instead of ending the program.
    std::signal (SIGPIPE, SIG_IGN);
    // The watch's thread starts with the signals held back, so that none reaches JUCE's handler there.
    installQuitSignalHandlers();
    startQuitWatch (quitLimitSeconds, logQuitRequest);
    juce::JUCEApplicationBase::createInstance = &createApplication;
    const auto status = juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));

    if (const auto left = describeLeftBehind(); left.isNotEmpty())
    {
        logLine ("shutdown: ending with work left to its threads: " + left);
        std::fflush (nullptr);
        _exit (status);
    }
    return status;
}
