#pragma once
#include <juce_core/juce_core.h>

// The local sockets that the sound server's client library tries, and whether one of them refuses
// for a full queue, which the library reports as it does a socket nobody listens on. Any thread.
namespace PulseServerSockets
{
/** The local sockets the library tries, in its order: those of its server list (PULSE_SERVER,
    else the client configuration's default-server) that are for this machine, else the user's
    runtime folder's and then the system's. None where the client configuration is past its
    reader's bounds, so that a refusal is then taken for no server. */
juce::StringArray candidates();

/** This machine as the library names it in a server list's "{machine}" entries. */
juce::String machineId();

/** Whether one of the candidates is a listening socket whose queue is full, so that a connection
    is refused until its server takes clients again. False where the kernel's socket diagnostics
    cannot be read: a refusal is then taken for no server at all. */
bool anyQueueFull();
} // namespace PulseServerSockets
