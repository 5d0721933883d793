#pragma once
#include "engine/devices/jack/JackClientPorts.h"
#include "engine/devices/jack/JackLibrary.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <optional>
#include <sys/types.h>

// One client of the program's on a JACK server, from its open until its server shuts it down or
// goes (see JackServerLink, which opens it on its thread and makes every call into the client
// library for it): what plays through it, its cycles, the block size its server last told, and
// its ports (see JackClientPorts). Its callbacks run on the client library's threads.
class JackClient
{
public:
    /** What plays through the client. */
    struct CycleCallback
    {
        virtual ~CycleCallback() = default;
        /** The client's process thread, at each cycle: must not allocate, lock, wait or log. */
        virtual void processCycle (jack_nframes_t frames) noexcept = 0;
        /** The client library's notification thread: the server's block size changes to frames.
            The server runs no cycle of the new size until this returns, so it may wait a bounded
            time, but never on the link's thread. */
        virtual void blockSizeChanged (jack_nframes_t frames) = 0;
    };

    /** The client as it opened, with the server's socket where one was found (jack2's). */
    JackClient (const JackLibrary& library, jack_client_t* handle, juce::String name, double sampleRate, int bufferSize,
                std::optional<ino_t> socketFile);

    jack_client_t* const handle;
    /** Its name on the server, and the server's rate. */
    const juce::String name;
    const double sampleRate;
    /** The server's socket as the client opened: a new one is another server's. Without one, the
        client library found the server by itself (PipeWire's, or a jackd at a path of its own). */
    const std::optional<ino_t> socketFile;
    /** The ports its devices play through, kept for its life. */
    JackClientPorts ports;

    /** The link's thread, before the client activates: the client library calls it back from now on. */
    void setCallbacks (const JackLibrary& library);

    /** The server's block size, as it last told. */
    int getBufferSize() const noexcept { return bufferSize.load(); }
    /** Its server shut it down, or went without a word and the link gave it up: nothing may call
        for it any more. */
    bool isShutDown() const noexcept { return shutDown.load() || givenUp.load(); }
    /** Its server shut it down, as the client library told it. */
    bool heardShutdown() const noexcept { return shutDown.load(); }
    /** The link's thread: its server went without a shutdown notice. */
    void giveUp() noexcept { givenUp = true; }
    /** How many process cycles have begun: the server answers while they advance. */
    juce::uint64 getCycles() const noexcept { return (cycleEdges.load() + 1) / 2; }
    int getXRuns() const noexcept { return xruns.load(); }

    /** Calls the callback at each cycle from now on; false when too many already play. */
    bool attach (CycleCallback& callback);
    /** Calls it no more, and returns once a cycle or a notice that may still call it has ended. */
    void detach (CycleCallback& callback);
    /** Returns once a cycle that has begun has ended. */
    void awaitCycleEnd() const;

private:
    static int process (jack_nframes_t frames, void* client);
    static int noteBufferSize (jack_nframes_t frames, void* client);
    static int countXRun (void* client);
    static void noteShutdown (jack_status_t, const char*, void* client);
    /** Waits up to a bounded time for the edges counted to leave the odd count seen. */
    static void awaitEven (const std::atomic<juce::uint64>& edges);

    std::atomic<int> bufferSize;
    std::atomic<bool> shutDown { false }, givenUp { false };
    /** Counted as each cycle, and each block-size notice, begins and ends: odd while one runs. */
    std::atomic<juce::uint64> cycleEdges { 0 }, noticeEdges { 0 };
    std::atomic<int> xruns { 0 };
    std::array<std::atomic<CycleCallback*>, 4> callbacks {};

    JUCE_DECLARE_NON_COPYABLE (JackClient)
};
