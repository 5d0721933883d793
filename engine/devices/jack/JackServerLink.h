#pragma once
#include "engine/devices/jack/JackLibrary.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/types.h>
#include <vector>

// The program's one client on the JACK server, through which every JACK device of the process
// plays: opened on the link's own thread once the server's socket listens and something needs
// it, and never closed while the program runs. JACK's client library can hang for good in a
// client's close, holding a lock that every later open waits for; a client that its server shut
// down is cleaned up by the library itself as the next client opens, and a call for it after that
// is fatal. So every call into the library, but those of the process callback, is made on the
// link's thread, one at a time, and none for a client its server shut down; other threads hand
// their calls over and wait a bounded time. Made once and never destroyed. Any thread but the
// audio threads.
class JackServerLink
{
public:
    /** What plays through the client: called on the client's process thread at each cycle, where
        it must not allocate, lock, wait or log. */
    struct CycleCallback
    {
        virtual ~CycleCallback() = default;
        virtual void processCycle (jack_nframes_t frames) noexcept = 0;
    };

    /** One client, from its open until its server shuts it down. */
    class Client
    {
    public:
        jack_client_t* const handle;
        /** Its name on the server, and the server's rate and block size as it opened. */
        const juce::String name;
        const double sampleRate;
        const int bufferSize;

        /** Its server shut it down: nothing may call for it any more. */
        bool isShutDown() const noexcept { return shutDown.load(); }
        /** How many process cycles have begun: the server answers while they advance. */
        juce::uint64 getCycles() const noexcept { return (cycleEdges.load() + 1) / 2; }
        int getXRuns() const noexcept { return xruns.load(); }

        /** Calls the callback at each cycle from now on; false when too many already play. */
        bool attach (CycleCallback& callback);
        /** Calls it no more, and returns once a cycle that may still call it has ended. */
        void detach (CycleCallback& callback);
        /** Returns once a cycle that has begun has ended. */
        void awaitCycleEnd() const;

        /** The link's thread: a port of the client's named after the channel ("out_1"), taken
            until it is given back. Ports are registered once and kept: jackd 1.9.21 stops
            running a client that registers ports right after it unregistered others. Null when
            the server refused it. */
        jack_port_t* takePort (const JackLibrary& library, const juce::String& name, bool isInput);
        /** The link's thread: disconnects the port and gives it back. */
        void givePortBack (const JackLibrary& library, jack_port_t* port);

    private:
        friend class JackServerLink;
        Client (jack_client_t* handle, juce::String name, double sampleRate, int bufferSize, ino_t socketFile);
        static int process (jack_nframes_t frames, void* client);
        static int countXRun (void* client);
        static void noteShutdown (jack_status_t, const char*, void* client);

        /** The server's socket as the client opened: a new one is another server's. */
        const ino_t socketFile;
        std::atomic<bool> shutDown { false };
        /** Counted as each cycle begins and ends: odd while one runs. */
        std::atomic<juce::uint64> cycleEdges { 0 };
        std::atomic<int> xruns { 0 };
        std::array<std::atomic<CycleCallback*>, 4> callbacks {};

        /** The link's thread alone. */
        struct Port
        {
            juce::String name;
            jack_port_t* port;
            bool isInput, taken;
        };
        std::vector<Port> ports;
    };
    using ClientPtr = std::shared_ptr<Client>;

    /** The link, or null where JACK's client library is not installed. */
    static JackServerLink* get();

    /** The name the program's client asks for on the server. */
    static constexpr const char* clientName = JucePlugin_Name;

    /** The socket on which the server takes clients: the default server's, or the one that
        JACK_DEFAULT_SERVER names. */
    static juce::String socketPath();
    /** Whether a server listens on its socket: asked of the kernel, of no client. */
    static bool isServerRunning();

    //==============================================================================
    enum class Outcome
    {
        done,
        /** No client could be opened: no server runs, or it took none. The call never ran. */
        noServer,
        /** The call did not end within the limit, or an earlier one still waits on the server. */
        notAnswering
    };
    using Call = std::function<void (const ClientPtr&)>;
    /** Waits for the call however long it takes. */
    static constexpr int noLimit = -1;

    /** Runs the call on the link's thread with the live client, opened first where there is none,
        and waits for it at most limitMs. A call given up on before it began never runs; one given
        up on while it ran is followed there by the undo. */
    Outcome run (Call call, int limitMs, Call undo = {});

    /** Runs the call on the link's thread for the client given, unless its server has shut it
        down by then; returns at once. */
    void post (ClientPtr client, std::function<void()> call);

    /** Returns true once the server answers, or false as soon as it is found not running; while
        it is silent (the link's thread waits on it, or the live client's cycles stand still), it
        does not return. */
    bool awaitAnswer();

    const JackLibrary& library;

private:
    struct Job;
    explicit JackServerLink (const JackLibrary& library);
    void enqueue (std::shared_ptr<Job> job);
    bool isWaitingOnTheServer (int limitMs) const;
    void runJobs();
    /** The link's thread: the client on the server that listens now, opened where there is none. */
    ClientPtr liveClient();
    ClientPtr openClient (ino_t socketFile);
    void letGoOfCurrent (const juce::String& why);

    std::mutex lock;
    std::condition_variable wakeUp;
    std::deque<std::shared_ptr<Job>> jobs;
    /** When the job that runs began, in milliseconds; zero while none runs. */
    std::atomic<juce::int64> jobBeganMs { 0 };

    // The link's thread alone:
    ClientPtr current;
    /** Clients that their servers shut down, kept until the next open cleans them up; those that
        never became active, or whose server went without a shutdown notice, are kept for good, as
        the library may still call them back. */
    std::vector<ClientPtr> shutDownClients, keptClients;
};
