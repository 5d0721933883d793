#pragma once
#include <juce_core/juce_core.h>

#include <cerrno>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

// The queue of a stopped server's socket filled with connections that it has not accepted, as
// clients that gave up on it leave behind, until the next one is refused (EAGAIN). The
// connections are closed with the object; a stopped server keeps them queued until it accepts
// them. Made and used on one thread.
class FullSocketQueue
{
public:
    explicit FullSocketQueue (const juce::String& socketPath)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        socketPath.copyToUTF8 (address.sun_path, sizeof (address.sun_path));

        for (int i = 0; i < maxConnections; ++i)
        {
            const auto fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0)
            {
                connections.push_back (fd);
                continue;
            }
            full = errno == EAGAIN;
            ::close (fd);
            break;
        }
    }

    ~FullSocketQueue()
    {
        for (const auto fd : connections)
            ::close (fd);
    }

    /** Whether the socket refused a connection for a full queue. */
    bool isFull() const noexcept { return full; }

    /** How many connections wait in the queue. */
    int size() const noexcept { return (int) connections.size(); }

private:
    static constexpr int maxConnections = 4096;
    std::vector<int> connections;
    bool full = false;

    JUCE_DECLARE_NON_COPYABLE (FullSocketQueue)
};
