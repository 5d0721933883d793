#include "engine/devices/jack/JackClient.h"
#include "engine/devices/jack/AwaitWithin.h"

namespace
{
/** How long a detach waits for a cycle or a notice that began to end: a cycle takes
    milliseconds, and a notice waits a bounded time for the message thread. */
constexpr auto callbackEndWait = std::chrono::seconds (2);
} // namespace

JackClient::JackClient (const JackLibrary& library, jack_client_t* client, juce::String clientName, double rate, int size,
                        std::optional<ino_t> socket)
    : handle (client), name (std::move (clientName)), sampleRate (rate), socketFile (socket), ports (library, client), bufferSize (size)
{
}

void JackClient::setCallbacks (const JackLibrary& f)
{
    f.setProcessCallback (handle, process, this);
    f.setBufferSizeCallback (handle, noteBufferSize, this);
    f.setXRunCallback (handle, countXRun, this);
    f.onInfoShutdown (handle, noteShutdown, this);
}

bool JackClient::attach (CycleCallback& callback)
{
    for (auto& slot : callbacks)
    {
        CycleCallback* none = nullptr;
        if (slot.compare_exchange_strong (none, &callback))
            return true;
    }
    return false;
}

void JackClient::detach (CycleCallback& callback)
{
    for (auto& slot : callbacks)
    {
        auto* attached = &callback;
        slot.compare_exchange_strong (attached, nullptr);
    }
    awaitEven (cycleEdges);
    awaitEven (noticeEdges);
}

void JackClient::awaitCycleEnd() const
{
    awaitEven (cycleEdges);
}

// Ordered with the callbacks' counts and looks at the slots (all sequentially consistent): a
// callback that has not begun here finds its slot emptied.
void JackClient::awaitEven (const std::atomic<juce::uint64>& edges)
{
    const auto seen = edges.load();
    if (seen % 2 == 1)
        awaitWithin (callbackEndWait, [&] { return edges.load() != seen; });
}

// The client's process thread.
int JackClient::process (jack_nframes_t frames, void* arg)
{
    auto& client = *static_cast<JackClient*> (arg);
    client.cycleEdges.fetch_add (1);
    client.ports.silenceUnfilled (frames);
    for (auto& slot : client.callbacks)
        if (auto* callback = slot.load())
            callback->processCycle (frames);
    client.cycleEdges.fetch_add (1);
    return 0;
}

// The client library's notification thread; jackd also tells the size it runs at as the client
// activates, from the process thread, before its first cycle.
int JackClient::noteBufferSize (jack_nframes_t frames, void* arg)
{
    auto& client = *static_cast<JackClient*> (arg);
    if (client.bufferSize.exchange ((int) frames) == (int) frames)
        return 0;
    client.noticeEdges.fetch_add (1);
    for (auto& slot : client.callbacks)
        if (auto* callback = slot.load())
            callback->blockSizeChanged (frames);
    client.noticeEdges.fetch_add (1);
    return 0;
}

int JackClient::countXRun (void* arg)
{
    static_cast<JackClient*> (arg)->xruns.fetch_add (1, std::memory_order_relaxed);
    return 0;
}

// The client library's notification thread, which the library may end at any moment from here
// on: a flag, nothing else.
void JackClient::noteShutdown (jack_status_t, const char*, void* arg)
{
    static_cast<JackClient*> (arg)->shutDown = true;
}
