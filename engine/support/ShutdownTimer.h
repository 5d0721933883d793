#pragma once
#include "engine/support/WaitNote.h"

// Scoped timer for teardown steps: logs "shutdown: <name> took N.NN s" when the scope
// took 100 ms or more, and names the step "the teardown: <name>" for the quit watchdog while it
// lasts. Used by destructors on the message thread.
class ShutdownTimer
{
public:
    explicit ShutdownTimer (const char* name);
    ~ShutdownTimer();

private:
    const char* name;
    const double thresholdMs = 100.0;
    const double startMs;
    const WaitNote waitNote;

    JUCE_DECLARE_NON_COPYABLE (ShutdownTimer)
};

/** Deleter that times the deletion with a ShutdownTimer of the given name. */
struct TimedDelete
{
    const char* name = "";

    template <typename T>
    void operator() (T* object) const
    {
        ShutdownTimer timer (name);
        delete object;
    }
};

/** An owned member whose teardown is logged when it is slow. */
template <typename T>
using TimedPtr = std::unique_ptr<T, TimedDelete>;

template <typename T, typename... Args>
TimedPtr<T> makeTimed (const char* name, Args&&... args)
{
    return TimedPtr<T> (new T (std::forward<Args> (args)...), TimedDelete { name });
}
