#pragma once
#include <juce_core/juce_core.h>

// The local sockets that the sound server's client library connects to, and what stands behind
// each. The library reports a socket whose queue is full (a server that has stopped taking
// clients) as a refused connection, as it does a socket that nobody listens on: only a connection
// of our own tells the two apart. Any thread.
namespace PulseServerSockets
{
/** What a connection to a socket finds behind it. */
enum class Behind
{
    nothing,  // no socket, or nobody listens on it
    fullQueue,// a server that takes no more clients until it accepts those waiting
    listener  // the connection was taken into the server's queue
};

/** The local sockets the library tries, in its order: those that PULSE_SERVER names (addresses
    of other kinds are left out), else the user's runtime folder's and then the system's. */
juce::StringArray candidates();

/** What a non-blocking connection to the socket at that path finds; it is closed at once. */
Behind whatIsBehind (const juce::String& path);

/** Whether a server, taking clients or not, stands behind one of the candidates. */
bool anyServerBehind();
} // namespace PulseServerSockets
