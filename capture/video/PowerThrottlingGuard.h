#pragma once
#include <functional>

// Process-wide count of the users (video takes, the live output) that need the process to run at
// full speed while its window is captured. Any thread; the callers are on the message thread.
class PowerThrottlingGuard
{
public:
    /** Takes one use; the first one opts the process out of throttling. */
    static void acquire();

    /** Gives one use back; the last one gives the decision back to the system. A release
        without a use held does nothing. */
    static void release();

    /** What opting out (true) and giving back (false) does. Linux does not slow a process down
        for being in the background, so by default nothing; tests put a recorder here. */
    using SystemCall = std::function<void (bool optOut)>;
    static void setSystemCall (SystemCall call);

private:
    PowerThrottlingGuard() = delete;
};
