#include "editor/clipboard/X11SelectionOwner.h"
#include "editor/clipboard/X11SelectionSession.h"

#include <chrono>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace
{
// The loss arrives in the server's next message; this bounds a server that stalls.
constexpr int lossWaitMs = 1000;
// Connecting, a time stamp (at most a second) and a round trip.
constexpr int startWaitMs = 2000;
} // namespace

X11SelectionOwner::X11SelectionOwner (ClipboardFileLists listsToOffer)
    : lists (std::move (listsToOffer))
{
}

X11SelectionOwner::~X11SelectionOwner()
{
    if (thread.joinable())
    {
        wake();
        thread.join();
    }

    if (wakeEvent >= 0)
        close (wakeEvent);
}

//==============================================================================
bool X11SelectionOwner::start()
{
    jassert (! thread.joinable());
    // An event counter rather than a pipe: writing to it can never raise SIGPIPE.
    wakeEvent = eventfd (0, EFD_CLOEXEC);
    if (wakeEvent < 0)
        return false;

    std::promise<bool> owns;
    auto answer = owns.get_future();
    thread = std::thread ([this, owns = std::move (owns)] () mutable { run (std::move (owns)); });
    return answer.wait_for (std::chrono::milliseconds (startWaitMs)) == std::future_status::ready && answer.get();
}

void X11SelectionOwner::wake()
{
    // The count stays unread, so the thread sees it wherever it waits.
    const eventfd_t count = 1;
    [[maybe_unused]] const auto written = write (wakeEvent, &count, sizeof (count));
}

bool X11SelectionOwner::stop (int waitMs)
{
    if (! thread.joinable())
        return true;

    wake();
    if (! ended.wait (waitMs))
        return false;
    thread.join();
    return true;
}

bool X11SelectionOwner::stopAfterLoss (int waitMs)
{
    ended.wait (lossWaitMs);
    return stop (waitMs);
}

void X11SelectionOwner::run (std::promise<bool> owns)
{
    // The system keeps the first 15 bytes of a thread's name.
    char shortName[16] {};
    juce::String ("Sonolume Clipboard").copyToUTF8 (shortName, sizeof (shortName));
    pthread_setname_np (pthread_self(), shortName);

    {
        X11SelectionSession session (lists);
        const auto owned = session.acquire (wakeEvent);
        owns.set_value (owned);

        if (owned)
            session.serve (wakeEvent);
    }
    // Once the connection is closed, which waits for the server.
    ended.signal();
}
