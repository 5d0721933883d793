// The standalone program's entry point: JUCE's own, with SIGINT, SIGTERM and SIGHUP turned into the
// quit of the window's close button (the processor state saved, then the normal teardown).
#include "engine/support/Log.h"
#include "engine/support/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <csignal>

// Defined by JUCE's standalone wrapper: makes its application object.
juce::JUCEApplicationBase* juce_CreateApplication();

namespace
{
// Tests only: SONOLUME_TEST_HOLD_QUIT_MS holds the teardown that long after a signal's quit began.
int teardownHoldMs = 0;

void quitBySignal (int signalNumber)
{
    logLine ("shutdown: quit requested by " + quitSignalName (signalNumber));

    // The wrapper answers a quit the system asks for as its close button does: it saves the
    // processor state, then quits (after closing any modal dialog).
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();

    if (teardownHoldMs > 0)
        juce::Thread::sleep (teardownHoldMs);
}

// Runs once JUCE's message manager exists, which has just set JUCE's own SIGINT handler: that
// one quits without saving the state.
juce::JUCEApplicationBase* createApplication()
{
    teardownHoldMs = juce::SystemStats::getEnvironmentVariable ("SONOLUME_TEST_HOLD_QUIT_MS", {}).getIntValue();
    installQuitSignalHandlers (quitBySignal);
    return juce_CreateApplication();
}
} // namespace

int main (int argc, char* argv[])
{
    // A write into the pipe of an ffmpeg that has gone fails with EPIPE instead of ending the program.
    std::signal (SIGPIPE, SIG_IGN);
    noteIgnoredQuitSignals();
    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
