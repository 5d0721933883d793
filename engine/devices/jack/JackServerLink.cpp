#include "engine/devices/jack/JackServerLink.h"
#include "engine/devices/UnixSocketQueues.h"
#include "engine/support/Log.h"
#include "engine/support/ModulePinning.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
using LinkClock = std::chrono::steady_clock;

/** How long a client whose server's socket went or changed is given for its shutdown notice. */
constexpr auto shutdownNoticeWait = std::chrono::seconds (1);
/** How long a detach waits for a cycle that began to end; a cycle takes milliseconds. */
constexpr auto cycleEndWait = std::chrono::seconds (2);

juce::int64 linkNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds> (LinkClock::now().time_since_epoch()).count();
}

/** The socket file a server listens on now, or nothing. */
std::optional<ino_t> listeningSocketFile()
{
    const auto path = JackServerLink::socketPath();
    struct stat info {};
    if (::stat (path.toRawUTF8(), &info) != 0 || ! S_ISSOCK (info.st_mode) || ! UnixSocketQueues::isListening (path))
        return std::nullopt;
    return info.st_ino;
}

/** Waits up to the time given for the condition, looking every few milliseconds. */
template <typename Condition>
bool awaitWithin (LinkClock::duration limit, Condition condition)
{
    const auto giveUp = LinkClock::now() + limit;
    while (! condition())
    {
        if (LinkClock::now() > giveUp)
            return false;
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    return true;
}
} // namespace

//==============================================================================
JackServerLink::Client::Client (jack_client_t* client, juce::String clientName, double rate, int size, ino_t socket)
    : handle (client), name (std::move (clientName)), sampleRate (rate), bufferSize (size), socketFile (socket)
{
}

bool JackServerLink::Client::attach (CycleCallback& callback)
{
    for (auto& slot : callbacks)
    {
        CycleCallback* none = nullptr;
        if (slot.compare_exchange_strong (none, &callback))
            return true;
    }
    return false;
}

void JackServerLink::Client::detach (CycleCallback& callback)
{
    for (auto& slot : callbacks)
    {
        auto* attached = &callback;
        slot.compare_exchange_strong (attached, nullptr);
    }
    awaitCycleEnd();
}

void JackServerLink::Client::awaitCycleEnd() const
{
    // Ordered with the process callback's count and look at the callbacks (both sequentially
    // consistent): a cycle that has not begun here finds the callback gone.
    const auto seen = cycleEdges.load();
    if (seen % 2 == 1)
        awaitWithin (cycleEndWait, [&] { return cycleEdges.load() != seen; });
}

jack_port_t* JackServerLink::Client::takePort (const JackLibrary& f, const juce::String& wanted, bool isInput)
{
    // A name taken by another device gets a number after it.
    for (int copy = 1;; ++copy)
    {
        const auto name = copy == 1 ? wanted : wanted + "-" + juce::String (copy);
        auto known = std::find_if (ports.begin(), ports.end(), [&] (const Port& port) { return port.name == name; });
        if (known != ports.end() && known->taken)
            continue;
        if (known != ports.end() && known->isInput == isInput)
        {
            known->taken = true;
            return known->port;
        }
        if (known != ports.end())
            continue;

        auto* port = f.portRegister (handle, name.toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, isInput ? JackPortIsInput : JackPortIsOutput, 0);
        if (port != nullptr)
            ports.push_back ({ name, port, isInput, true });
        return port;
    }
}

void JackServerLink::Client::givePortBack (const JackLibrary& f, jack_port_t* port)
{
    for (auto& known : ports)
    {
        if (known.port == port && known.taken)
        {
            f.portDisconnect (handle, port);
            known.taken = false;
        }
    }
}

// The client's process thread.
int JackServerLink::Client::process (jack_nframes_t frames, void* arg)
{
    auto& client = *static_cast<Client*> (arg);
    client.cycleEdges.fetch_add (1);
    for (auto& slot : client.callbacks)
        if (auto* callback = slot.load())
            callback->processCycle (frames);
    client.cycleEdges.fetch_add (1);
    return 0;
}

int JackServerLink::Client::countXRun (void* arg)
{
    static_cast<Client*> (arg)->xruns.fetch_add (1, std::memory_order_relaxed);
    return 0;
}

// The client library's notification thread, which the library may end at any moment from here
// on: a flag, nothing else.
void JackServerLink::Client::noteShutdown (jack_status_t, const char*, void* arg)
{
    static_cast<Client*> (arg)->shutDown = true;
}

//==============================================================================
struct JackServerLink::Job
{
    std::function<Outcome()> body;
    /** Runs after the body where the caller gave up while it ran. */
    std::function<void()> undo;

    enum class State
    {
        waiting,
        running,
        ended,
        givenUp
    };
    std::mutex lock;
    std::condition_variable ended;
    State state = State::waiting;
    Outcome outcome = Outcome::done;
};

JackServerLink* JackServerLink::get()
{
    static auto* const link = [] () -> JackServerLink*
    {
        const auto* library = JackLibrary::get();
        return library != nullptr ? new JackServerLink (*library) : nullptr;
    }();
    return link;
}

JackServerLink::JackServerLink (const JackLibrary& jackLibrary) : library (jackLibrary)
{
    // Its thread and the client library's may outlive the plug-in's last instance.
    pinModuleInMemory();
    std::thread ([this] { runJobs(); }).detach();
}

juce::String JackServerLink::socketPath()
{
    // The client library's naming: slashes in the server's name become underscores.
    const auto server = juce::SystemStats::getEnvironmentVariable ("JACK_DEFAULT_SERVER", "default").replaceCharacters ("/\\", "__");
    return "/dev/shm/jack_" + server + "_" + juce::String ((int) getuid()) + "_0";
}

bool JackServerLink::isServerRunning()
{
    return listeningSocketFile().has_value();
}

//==============================================================================
JackServerLink::Outcome JackServerLink::run (Call call, int limitMs, Call undo)
{
    if (limitMs != noLimit && isWaitingOnTheServer (limitMs))
        return Outcome::notAnswering;

    auto job = std::make_shared<Job>();
    auto client = std::make_shared<ClientPtr>();
    job->body = [this, call = std::move (call), client]
    {
        *client = liveClient();
        if (*client == nullptr)
            return Outcome::noServer;
        call (*client);
        return Outcome::done;
    };
    if (undo)
        job->undo = [undo = std::move (undo), client] { undo (*client); };
    enqueue (job);

    std::unique_lock hold (job->lock);
    const auto ended = [&job] { return job->state == Job::State::ended; };
    if (limitMs == noLimit)
        job->ended.wait (hold, ended);
    else if (! job->ended.wait_for (hold, std::chrono::milliseconds (limitMs), ended))
    {
        job->state = Job::State::givenUp;
        return Outcome::notAnswering;
    }
    return job->outcome;
}

void JackServerLink::post (ClientPtr client, std::function<void()> call)
{
    auto job = std::make_shared<Job>();
    job->body = [client = std::move (client), call = std::move (call)]
    {
        if (! client->isShutDown())
            call();
        return Outcome::done;
    };
    enqueue (std::move (job));
}

bool JackServerLink::awaitAnswer()
{
    constexpr int looksBetweenSocketChecks = 100;
    for (;;)
    {
        if (! isServerRunning())
            return false;

        ClientPtr client;
        if (run ([&client] (const ClientPtr& live) { client = live; }, noLimit) != Outcome::done)
            return false;

        const auto began = client->getCycles();
        for (int look = 1;; ++look)
        {
            if (client->getCycles() != began)
                return true;
            if (client->isShutDown())
                break;
            if (look % looksBetweenSocketChecks == 0 && ! isServerRunning())
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }
}

void JackServerLink::enqueue (std::shared_ptr<Job> job)
{
    {
        const std::lock_guard hold (lock);
        jobs.push_back (std::move (job));
    }
    wakeUp.notify_one();
}

bool JackServerLink::isWaitingOnTheServer (int limitMs) const
{
    const auto began = jobBeganMs.load();
    return began != 0 && linkNowMs() - began > limitMs;
}

void JackServerLink::runJobs()
{
    pthread_setname_np (pthread_self(), "JACK Link");
    for (;;)
    {
        std::shared_ptr<Job> job;
        {
            std::unique_lock hold (lock);
            wakeUp.wait (hold, [this] { return ! jobs.empty(); });
            job = std::move (jobs.front());
            jobs.pop_front();
        }
        {
            const std::lock_guard hold (job->lock);
            if (job->state == Job::State::givenUp)
                continue;
            job->state = Job::State::running;
        }

        jobBeganMs = linkNowMs();
        const auto outcome = job->body();
        jobBeganMs = 0;

        bool givenUp = false;
        {
            const std::lock_guard hold (job->lock);
            givenUp = job->state == Job::State::givenUp;
            job->state = Job::State::ended;
            job->outcome = outcome;
        }
        job->ended.notify_all();
        if (givenUp && outcome == Outcome::done && job->undo)
            job->undo();
    }
}

//==============================================================================
JackServerLink::ClientPtr JackServerLink::liveClient()
{
    if (current != nullptr && current->isShutDown())
        letGoOfCurrent ("the JACK server shut the program's client down");

    const auto socket = listeningSocketFile();
    // A client whose server's socket went, or was replaced by another server's, hears of its
    // shutdown any moment: the library takes the server for running until it has.
    if (current != nullptr && (! socket.has_value() || *socket != current->socketFile))
    {
        awaitWithin (shutdownNoticeWait, [this] { return current->isShutDown(); });
        letGoOfCurrent (current->isShutDown() ? "the JACK server shut the program's client down"
                                              : "the JACK server has gone without shutting the program's client down");
    }

    if (current == nullptr && socket.has_value())
        current = openClient (*socket);
    return current;
}

void JackServerLink::letGoOfCurrent (const juce::String& why)
{
    logLine ("Audio: " + why + " -- a new client opens once a server runs");
    (current->isShutDown() ? shutDownClients : keptClients).push_back (std::move (current));
    current = nullptr;
}

JackServerLink::ClientPtr JackServerLink::openClient (ino_t socketFile)
{
    jack_status_t status {};
    auto* handle = library.clientOpen (clientName, JackNoStartServer, &status);
    // The open has cleaned up every client that a server had shut down.
    shutDownClients.clear();
    if (handle == nullptr)
        return nullptr;

    const auto* name = library.clientName (handle);
    auto client = ClientPtr (new Client (handle, juce::String::fromUTF8 (name != nullptr ? name : clientName),
                                         (double) library.sampleRate (handle), (int) library.bufferSize (handle), socketFile));
    library.setProcessCallback (handle, Client::process, client.get());
    library.setXRunCallback (handle, Client::countXRun, client.get());
    library.onInfoShutdown (handle, Client::noteShutdown, client.get());
    if (library.activate (handle) != 0)
    {
        logLine ("Audio: the JACK server took the program's client but did not start it");
        keptClients.push_back (std::move (client));
        return nullptr;
    }

    logLine ("Audio: the program's client \"" + client->name + "\" is on the JACK server (" + juce::String (juce::roundToInt (client->sampleRate))
             + " Hz, " + juce::String (client->bufferSize) + " samples)");
    return client;
}
