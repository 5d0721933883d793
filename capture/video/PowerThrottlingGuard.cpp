#include "capture/video/PowerThrottlingGuard.h"

#include <mutex>

namespace
{
// The count, and the calls to the system, under one lock, so that an opt-out and a give-back
// from two threads never cross.
struct GuardState
{
    std::mutex lock;
    int uses = 0;
    PowerThrottlingGuard::SystemCall systemCall;
};

GuardState& state()
{
    static GuardState guard;
    return guard;
}

void callSystem (bool optOut)
{
    if (state().systemCall)
        state().systemCall (optOut);
}
} // namespace

void PowerThrottlingGuard::acquire()
{
    const std::scoped_lock sl (state().lock);
    if (state().uses++ == 0)
        callSystem (true);
}

void PowerThrottlingGuard::release()
{
    const std::scoped_lock sl (state().lock);
    if (state().uses <= 0)
    {
        state().uses = 0;
        return;
    }
    if (--state().uses == 0)
        callSystem (false);
}

void PowerThrottlingGuard::setSystemCall (SystemCall call)
{
    const std::scoped_lock sl (state().lock);
    state().systemCall = std::move (call);
}
