#pragma once
#include <juce_core/juce_core.h>

#include <functional>

// SIGINT, SIGTERM and SIGHUP as one quit, for the standalone program only: a plug-in leaves these
// signals to its host. The first signal begins the quit's bound (beginQuitBound) in its handler,
// whatever the message thread is doing, and asks the message thread to quit through a pipe; the
// handler only posts and writes.

/** Catches the quit signals, except those the process was started with ignored (nohup, a
    script's background job): those stay ignored. The first one caught begins the quit's bound and
    is handed to the message thread once deliverQuitSignals has run; any one after it ends the
    process at once with status 128 + its number. Once, first thing in main, before JUCE starts:
    the signals are held back on the calling thread until deliverQuitSignals, since JUCE's message
    manager sets a SIGINT handler of its own as it starts. */
void installQuitSignalHandlers();

/** Takes the signals back from JUCE's handler and lets them through: from now on onQuit runs on
    the message thread with the number of the first signal, caught before or after. Message
    thread, once, after installQuitSignalHandlers and once JUCE's message manager exists. */
void deliverQuitSignals (std::function<void (int signalNumber)> onQuit);

/** The number of the first quit signal caught; 0 before one. Any thread. */
int caughtQuitSignal();

/** "SIGINT", "SIGTERM" or "SIGHUP"; "signal N" for any other. */
juce::String quitSignalName (int signalNumber);
