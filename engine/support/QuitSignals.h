#pragma once
#include <juce_core/juce_core.h>

#include <functional>

// SIGINT, SIGTERM and SIGHUP as one quit request on the message thread, for the standalone
// program only: a plug-in leaves these signals to its host. The handler only writes to a pipe.

/** Notes which quit signals the process was started with ignored (nohup, a script's background
    job): those stay ignored. Call before JUCE starts, since JUCE sets a SIGINT handler of its own. */
void noteIgnoredQuitSignals();

/** Catches the quit signals not noted as ignored, and ignores again those noted (JUCE's message
    manager replaces an ignored SIGINT with its own handler). The first one caught calls onQuit
    with its number on the message thread; any one after it ends the process at once with status
    128 + its number. Message thread, once, after JUCE has started. */
void installQuitSignalHandlers (std::function<void (int signalNumber)> onQuit);

/** "SIGINT", "SIGTERM" or "SIGHUP"; "signal N" for any other. */
juce::String quitSignalName (int signalNumber);
