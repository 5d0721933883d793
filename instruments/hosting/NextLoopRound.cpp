#include "instruments/hosting/NextLoopRound.h"

#include <fcntl.h>
#include <unistd.h>

/** A pipe whose reading end the message loop watches. A round that gathered its callback may
    still call it after the owner is gone: the callback then finds no function and does nothing. */
struct NextLoopRound::Wakeup
{
    explicit Wakeup (std::function<void()> toCall) : function (std::move (toCall))
    {
        if (::pipe2 (fds, O_CLOEXEC | O_NONBLOCK) != 0)
            fds[0] = fds[1] = -1;
    }

    ~Wakeup()
    {
        for (const auto fd : fds)
            if (fd >= 0)
                ::close (fd);
    }

    void drainAndCall()
    {
        char bytes[64];
        while (::read (fds[0], bytes, sizeof (bytes)) > 0) {}
        if (function)
            function();
    }

    std::function<void()> function;
    int fds[2] {};
};

NextLoopRound::NextLoopRound (std::function<void()> functionToCall)
    : wakeup (std::make_shared<Wakeup> (std::move (functionToCall)))
{
    if (wakeup->fds[0] >= 0)
        juce::LinuxEventLoop::registerFdCallback (wakeup->fds[0], [shared = wakeup] (int) { shared->drainAndCall(); });
}

NextLoopRound::~NextLoopRound()
{
    wakeup->function = nullptr;
    if (wakeup->fds[0] >= 0)
        juce::LinuxEventLoop::unregisterFdCallback (wakeup->fds[0]);
}

void NextLoopRound::trigger()
{
    if (wakeup->fds[1] < 0)
        return;

    // A full pipe is readable already.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write (wakeup->fds[1], &byte, 1);
}
