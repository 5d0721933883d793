#pragma once

// Ends the process when its teardown runs past a limit: a teardown step that waits without a limit
// on another process or a server (JUCE's JACK device as it closes, for one) would otherwise keep a
// quit program running for good. For the standalone program only, started once its settings are
// saved; a plug-in's process belongs to its host. Any thread.

/** Starts the watch, once per process: unless the process has begun to exit by then, after the
    limit it logs "shutdown: the teardown did not end within <limit> s -- ending the process" and
    ends the process with status 1 at once, without running a destructor. */
void startQuitWatchdog (int limitSeconds);
