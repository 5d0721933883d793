#pragma once
#include <juce_core/juce_core.h>

// Fatal signals leave one "!! CRASH: code 0x…" line in the log, written with async-signal-safe
// calls only, then the signal takes its normal course (the previous handler, or the default action).

/** Installs the handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT; called once by the log. */
void installCrashHandler (const juce::File& logFile);

/** Windows-style exception code that the crash line reports for a signal (0 for other signals). */
juce::uint32 crashCodeForSignal (int signalNumber);
