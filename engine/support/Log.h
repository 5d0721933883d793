#pragma once
#include <juce_core/juce_core.h>

// The process-wide log "Sonolume.log" in the data folder. Any thread may write a line,
// but never the audio thread: every line opens and closes the file.

/** Opens the log once per process; later and concurrent callers wait for the first. */
void ensureLogging();

/** Writes one timestamped line. Before ensureLogging it goes to the debugger output. */
void logLine (const juce::String& text);

/** The time part of a log line: "2026-12-13 19:20:01.042". */
juce::String logTimestamp();

/** The log file, or an empty File before logging is set up. */
juce::File getLogFile();

/** The data folder shared by the program and every plug-in instance. */
juce::File getDataFolder();

/** "Sonolume 0.1.5 | <OS name> | Linux (Desktop)". */
juce::String logBanner();
