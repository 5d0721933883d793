#pragma once
#include <functional>

// Ends the process when a quit runs past its bound: a step that waits without a limit on another
// process or a server (a stopped sound server as the audio device opens at start or closes) would
// otherwise keep a quit program running for good. The bound begins when the quit is asked for, on
// the watch's own thread, whatever the message thread is doing.
// For the standalone program only, from its first moment: a plug-in's process belongs to its host.

/** Starts the watch's thread, once per process, which waits for a quit. As the bound begins,
    onBoundBegun runs on a thread of its own, which the watch does not wait for; unless the
    process has begun to exit limitSeconds after that, the watch logs "shutdown: the quit did not
    end within <limit> s, still waiting for <what> -- ending the process", naming what
    describeWaits names, and ends the process with status 1, without running a destructor, once
    the line is written or a second has passed: a log that cannot be written holds neither. */
void startQuitWatch (int limitSeconds, std::function<void()> onBoundBegun);

/** Begins the bound now, unless it has begun. Any thread, and a signal handler; nothing before
    the watch has started. */
void beginQuitBound() noexcept;

/** Until the bound begins, the watch asks isQuitAskedFor ten times a second and begins the bound
    on a true answer: for a quit asked for where no call can be made (the close of a window that
    JUCE's wrapper owns). Null stops the asking; once this returns, no call of the question set
    before runs. Any thread. */
void watchForQuit (std::function<bool()> isQuitAskedFor);
