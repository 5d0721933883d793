#pragma once
#include <juce_core/juce_core.h>

// The local sockets that the sound server's client library connects to, and whether a server
// stands behind them. The library reports a socket whose queue is full (a server that has stopped
// taking clients) as a refused connection, as it does a socket that nobody listens on: only a
// connection of our own tells the two apart. Any thread.
namespace PulseServerSockets
{
/** The local sockets the library tries, in its order: those that PULSE_SERVER names (addresses
    of other kinds are left out), else the user's runtime folder's and then the system's. */
juce::StringArray candidates();

/** Whether a server, taking clients or not, stands behind one of the candidates: a non-blocking
    connection of our own, closed at once, was taken into its queue or found the queue full. */
bool anyServerBehind();
} // namespace PulseServerSockets
