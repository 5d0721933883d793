#pragma once
#include "tests/engine/devices/FullSocketQueue.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

// A unix socket in one of the states in which a sound server's client may find one, made by the
// test at a path of its own. Made and used on one thread.
enum class SocketState
{
    none,
    nobodyListening, // a server's socket file left behind
    takingClients,   // a server with room in its queue (this one never accepts)
    fullQueue        // a stopped server's, which clients that gave up on it filled
};

inline const char* const stateNames[] = { "no socket", "nobody listening", "taking clients", "full queue" };

/** A socket in one of those states at the path, gone with the object. */
class SocketInState
{
public:
    SocketInState (const juce::String& socketPath, SocketState state) : path (socketPath)
    {
        if (state == SocketState::none)
            return;

        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        path.copyToUTF8 (address.sun_path, sizeof (address.sun_path));
        listening = ::socket (AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::bind (listening, reinterpret_cast<const sockaddr*> (&address), sizeof (address));
        if (state == SocketState::nobodyListening)
        {
            ::close (std::exchange (listening, -1));
            return;
        }

        ::listen (listening, backlog);
        if (state == SocketState::fullQueue)
            queue = std::make_unique<FullSocketQueue> (path);
    }

    ~SocketInState()
    {
        queue.reset();
        if (listening >= 0)
            ::close (listening);
        ::unlink (path.toRawUTF8());
    }

    /** Whether a socket in the full state refused a connection for its full queue. */
    bool isAsMade() const { return queue == nullptr || queue->isFull(); }

    /** How many connections the fixture itself left in the queue. */
    int connectionsMade() const { return queue != nullptr ? queue->size() : 0; }

    /** Accepts every connection that waits in the queue: how many did. */
    int acceptWaiting() const
    {
        int accepted = 0;
        for (int client; listening >= 0 && (client = ::accept4 (listening, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++accepted)
            ::close (client);
        return accepted;
    }

private:
    static constexpr int backlog = 4;
    juce::String path;
    int listening = -1;
    std::unique_ptr<FullSocketQueue> queue;
};
