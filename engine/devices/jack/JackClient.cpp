#include "engine/devices/jack/JackClient.h"
#include "engine/devices/jack/AwaitWithin.h"

#include <algorithm>

namespace
{
/** How long a detach waits for a cycle or a notice that began to end: a cycle takes
    milliseconds, and a notice waits a bounded time for the message thread. */
constexpr auto callbackEndWait = std::chrono::seconds (2);
/** How long ports given back wait for the server's graph to drop their connections: it takes a
    change at the start of a cycle, or, while a client is late, once the server's time for clients
    has passed (half a second without real-time scheduling). */
constexpr auto disconnectionWait = std::chrono::seconds (2);
} // namespace

JackClient::JackClient (jack_client_t* client, juce::String clientName, double rate, int size, std::optional<ino_t> socket)
    : handle (client), name (std::move (clientName)), sampleRate (rate), socketFile (socket), bufferSize (size)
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

jack_port_t* JackClient::takePort (const JackLibrary& f, const juce::String& wanted, bool isInput)
{
    auto portName = wanted;
    for (int copy = 2; std::any_of (ports.begin(), ports.end(), [&] (const Port& port) { return port.name == portName; }); ++copy)
        portName = wanted + "-" + juce::String (copy);

    auto* port = f.portRegister (handle, portName.toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, isInput ? JackPortIsInput : JackPortIsOutput, 0);
    if (port != nullptr)
        ports.push_back ({ portName, port });
    return port;
}

void JackClient::givePortsBack (const JackLibrary& f, const std::vector<jack_port_t*>& given)
{
    std::vector<jack_port_t*> known;
    for (auto* port : given)
        if (std::any_of (ports.begin(), ports.end(), [port] (const Port& entry) { return entry.port == port; }))
            known.push_back (port);

    for (auto* port : known)
        f.portDisconnect (handle, port);
    // Asked of the graph the server's cycles run, the library waiting a period where a change is
    // still to come.
    awaitWithin (disconnectionWait, [&] { return std::all_of (known.begin(), known.end(), [&] (jack_port_t* port) { return f.portConnected (port) <= 0; }); });
    for (auto* port : known)
    {
        f.portUnregister (handle, port);
        ports.erase (std::find_if (ports.begin(), ports.end(), [port] (const Port& entry) { return entry.port == port; }));
    }
}

// The client's process thread.
int JackClient::process (jack_nframes_t frames, void* arg)
{
    auto& client = *static_cast<JackClient*> (arg);
    client.cycleEdges.fetch_add (1);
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
