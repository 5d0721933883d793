#pragma once
#include "engine/devices/jack/JackClient.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The program's one client on the JACK server, through which every JACK device of the process
// plays: opened on the link's own thread once something needs it and a server runs, and never
// closed while the program runs. A server runs where jack2's socket listens, or else, where the
// client library is not jack2's, where that library, asked at most once a second, opens a client:
// PipeWire's library and jack1's have no socket of jack2's to look at. jack2's library is not asked
// where its socket does not listen: it finds no server there, after an open that waits for seconds
// on the metadata store that a jack2 server starting meanwhile makes (see JackLibrary). JACK's
// client library can hang for good in a client's close, holding a lock that every later open waits
// for; a client that its server shut down is cleaned up by the library itself as the next client
// opens, and a call for it after that is fatal. PipeWire's library cleans up nothing by itself: the
// link closes each client it gives up there. So every call into the library, but those of the
// process callback, is made on the link's thread, one at a time, and none for a client its server
// shut down; other threads hand their calls over and wait a bounded time. Made once and never
// destroyed. Any thread but the audio threads.
class JackServerLink
{
public:
    using ClientPtr = std::shared_ptr<JackClient>;

    /** The link, or null where JACK's client library is not installed. */
    static JackServerLink* get();

    /** The name the program's client asks for on the server. */
    static constexpr const char* clientName = JucePlugin_Name;

    /** The socket on which the server takes clients: the default server's, or the one that
        JACK_DEFAULT_SERVER names. */
    static juce::String socketPath();
    /** Whether a server runs: its socket listens, as the kernel tells, or else, where the library
        is not jack2's, the link has a client that the library found a server for, or the library
        finds one now (at most once a second; a server that holds the link meanwhile runs). Waits
        at most libraryLimitMs. */
    static bool isServerRunning();
    /** How long isServerRunning waits for the link to ask the library. */
    static constexpr int libraryLimitMs = 500;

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
    /** The link's thread: the client on the server that runs now, opened where there is none. */
    ClientPtr liveClient();
    /** The link's thread: gives the current client up where its cycles stood still a while and
        the library finds no server, or opens on a new one. */
    void checkClientFoundByLibrary();
    /** The link's thread: whether the library may be asked for a server again, once a second. */
    bool mayAskLibrary();
    /** The link's thread: opens a client, set up and active, or null. */
    ClientPtr openClient (std::optional<ino_t> socketFile);
    /** The link's thread: a client opened on the server, not yet active, or null. */
    ClientPtr openInactive (std::optional<ino_t> socketFile);
    ClientPtr activate (ClientPtr client);
    void letGoOfCurrent (const juce::String& why);
    /** The link's thread: a client given up, as its server shut it down or went, or took it but
        did not start it. On PipeWire's library it is closed at once, giving back its threads and
        sockets: that close waits only on a server that is there and silent, and this one has gone
        or has just answered. jack2's library may still call it back: kept in the list given. */
    void closeOrKeep (ClientPtr client, std::vector<ClientPtr>& keptIn);

    std::mutex lock;
    std::condition_variable wakeUp;
    std::deque<std::shared_ptr<Job>> jobs;
    /** When the job that runs began, in milliseconds; zero while none runs. */
    std::atomic<juce::int64> jobBeganMs { 0 };

    // The link's thread alone:
    ClientPtr current;
    /** When the library was last asked for a server, and when the current client's cycles were
        last seen to advance. */
    std::chrono::steady_clock::time_point libraryAskedAt, cyclesAdvancedAt;
    juce::uint64 cyclesSeen = 0;
    /** jack2's library: clients that their servers shut down, kept until the next open cleans
        them up; those that never became active, or whose server went without a shutdown notice,
        are kept for good, as the library may still call them back. */
    std::vector<ClientPtr> shutDownClients, keptClients;
};
