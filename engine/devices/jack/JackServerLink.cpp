#include "engine/devices/jack/JackServerLink.h"
#include "engine/devices/jack/AwaitWithin.h"
#include "engine/devices/UnixSocketQueues.h"
#include "engine/support/Log.h"
#include "engine/support/ModulePinning.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <pthread.h>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using LinkClock = std::chrono::steady_clock;

/** How long a client whose server's socket went or changed is given for its shutdown notice. */
constexpr auto shutdownNoticeWait = std::chrono::seconds (1);
/** How often the client library may be asked whether a server runs: each failed ask costs an
    open of a client, and a server found up to a second late goes unnoticed. */
constexpr auto libraryAskInterval = std::chrono::seconds (1);
/** How long the cycles of a client that the library found a server for may stand still before
    the library is asked whether its server is still there: PipeWire's library tells a client
    nothing when its server goes. */
constexpr auto cyclesStillBeforeAsking = std::chrono::seconds (1);
/** How long a server that stood still while the library was asked has to run the current
    client's cycles again before the client counts as gone: a few periods. */
constexpr auto resumeWaitAtLeast = std::chrono::milliseconds (200);
constexpr int resumeWaitPeriods = 4;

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
} // namespace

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
    // The client library's naming: slashes in the server's name become underscores, and a server
    // shared by users (JACK_PROMISCUOUS_SERVER) leaves the user's number out.
    const auto server = juce::SystemStats::getEnvironmentVariable ("JACK_DEFAULT_SERVER", "default").replaceCharacters ("/\\", "__");
    const auto user = std::getenv ("JACK_PROMISCUOUS_SERVER") != nullptr ? juce::String() : juce::String ((int) geteuid()) + "_";
    return "/dev/shm/jack_" + server + "_" + user + "0";
}

bool JackServerLink::isServerRunning()
{
    if (listeningSocketFile().has_value())
        return true;
    // jack2's library finds no server where its socket does not listen.
    auto* link = get();
    return link != nullptr && ! link->library.isJack2s && link->run ([] (const ClientPtr&) {}, libraryLimitMs) != Outcome::noServer;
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
    if (current != nullptr && current->socketFile.has_value() && socket != current->socketFile)
    {
        awaitWithin (shutdownNoticeWait, [this] { return current->isShutDown(); });
        letGoOfCurrent (current->isShutDown() ? "the JACK server shut the program's client down"
                                              : "the JACK server has gone without shutting the program's client down");
    }
    if (current != nullptr && ! current->socketFile.has_value())
        checkClientFoundByLibrary();

    if (current == nullptr && (socket.has_value() || (! library.isJack2s && mayAskLibrary())))
    {
        current = openClient (socket);
        cyclesSeen = 0;
        cyclesAdvancedAt = LinkClock::now();
    }
    return current;
}

void JackServerLink::checkClientFoundByLibrary()
{
    const auto cycles = current->getCycles();
    if (cycles != cyclesSeen)
    {
        cyclesSeen = cycles;
        cyclesAdvancedAt = LinkClock::now();
        return;
    }
    if (LinkClock::now() - cyclesAdvancedAt < cyclesStillBeforeAsking || ! mayAskLibrary())
        return;

    auto found = openInactive (std::nullopt);
    if (found == nullptr)
    {
        letGoOfCurrent ("the JACK server has gone without shutting the program's client down");
        return;
    }
    // The open waits for a server that stands still: one that resumes runs the current client's
    // cycles again, and the client just opened is not needed. A client that never ran a cycle is
    // kept as it is, so that a server that runs none gets no new client each second.
    const auto period = std::chrono::duration<double> (current->getBufferSize() / current->sampleRate);
    const auto resumeWait = std::max<LinkClock::duration> (resumeWaitAtLeast, std::chrono::duration_cast<LinkClock::duration> (period * resumeWaitPeriods));
    const auto resumed = awaitWithin (resumeWait, [this, cycles] { return current->getCycles() != cycles || current->isShutDown(); });
    if (cycles == 0 || (resumed && ! current->isShutDown()))
    {
        library.clientClose (found->handle);
        return;
    }
    letGoOfCurrent (current->isShutDown() ? "the JACK server shut the program's client down"
                                          : "the JACK server has gone without shutting the program's client down");
    current = activate (std::move (found));
    cyclesSeen = 0;
    cyclesAdvancedAt = LinkClock::now();
}

bool JackServerLink::mayAskLibrary()
{
    const auto now = LinkClock::now();
    if (libraryAskedAt != LinkClock::time_point() && now - libraryAskedAt < libraryAskInterval)
        return false;
    libraryAskedAt = now;
    return true;
}

void JackServerLink::letGoOfCurrent (const juce::String& why)
{
    logLine ("Audio: " + why + " -- a new client opens once a server runs");
    const auto heard = current->heardShutdown();
    if (! heard)
        current->giveUp();
    closeOrKeep (std::move (current), heard ? shutDownClients : keptClients);
    current = nullptr;
}

void JackServerLink::closeOrKeep (ClientPtr client, std::vector<ClientPtr>& keptIn)
{
    if (library.isPipeWires)
        library.clientClose (client->handle);
    else
        keptIn.push_back (std::move (client));
}

JackServerLink::ClientPtr JackServerLink::openClient (std::optional<ino_t> socketFile)
{
    auto client = openInactive (socketFile);
    return client != nullptr ? activate (std::move (client)) : nullptr;
}

JackServerLink::ClientPtr JackServerLink::openInactive (std::optional<ino_t> socketFile)
{
    jack_status_t status {};
    auto* handle = library.clientOpen (clientName, JackNoStartServer, &status);
    if (handle == nullptr)
        return nullptr;
    // The open has cleaned up every client that a server had shut down (one that found no server,
    // as the library's asks do while none runs, is not known to).
    shutDownClients.clear();

    const auto* name = library.clientName (handle);
    auto client = std::make_shared<JackClient> (library, handle, juce::String::fromUTF8 (name != nullptr ? name : clientName),
                                                (double) library.sampleRate (handle), (int) library.bufferSize (handle), socketFile);
    client->setCallbacks (library);
    return client;
}

JackServerLink::ClientPtr JackServerLink::activate (ClientPtr client)
{
    if (library.activate (client->handle) != 0)
    {
        logLine ("Audio: the JACK server took the program's client but did not start it");
        closeOrKeep (std::move (client), keptClients);
        return nullptr;
    }
    // jack2's first listing of ports in a process takes some 300 times as long as the next ones
    // (30 ms against 0.1 ms on an idle machine), on a loaded machine longer than a scan waits:
    // done here, with the open, so that the scans after it get their lists.
    if (auto** ports = library.ports (client->handle, nullptr, nullptr, 0))
        library.free (static_cast<void*> (ports));

    logLine ("Audio: the program's client \"" + client->name + "\" is on the JACK server (" + juce::String (juce::roundToInt (client->sampleRate))
             + " Hz, " + juce::String (client->getBufferSize()) + " samples" + (client->socketFile.has_value() ? "" : ", found by JACK's client library")
             + ")");
    return client;
}
