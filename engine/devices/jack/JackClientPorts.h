#pragma once
#include "engine/devices/jack/JackLibrary.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

// The ports of the program's client on a JACK server, each registered by the first device that
// wants it and kept until the client goes with its server: a device that closes gives its ports
// back disconnected, and the next device that wants a port of that name and direction takes it up
// again. No port is unregistered, so none is waited for: jackd 1.9.21 gives a port registered the
// number of one just unregistered while the graph its cycles run may still hold the old port's
// connections (an input that took the number of an output connected to a hardware port held the
// server's cycle in a loop for good), and how long that graph holds them is up to other clients
// too (a patchbay puts connections back as they go). An output that no playing device fills
// carries silence. Taken and given back on the link's thread; marked filled by the thread that
// opens and closes a device; silenced on the client's process thread.
class JackClientPorts
{
public:
    JackClientPorts (const JackLibrary& library, jack_client_t* client);
    ~JackClientPorts();

    /** The link's thread: a port named after the channel ("out_1"), kept or registered now, until
        it is given back; where another device holds the port of that name, or it runs the other
        way, "out_1-2" (and so on). Null when the server refused it. */
    jack_port_t* take (const juce::String& name, bool isInput);
    /** The link's thread: disconnects the ports, which the next device may take again. */
    void giveBack (const std::vector<jack_port_t*>& ports);

    /** Whether a device's callback fills the outputs at each cycle from now on; those it does not
        are silenced. Marked filled only while the device is attached to the client, so that each
        cycle, in which the silence comes first, writes every output. */
    void markFilled (const std::vector<jack_port_t*>& outputs, bool filled) noexcept;

    /** The client's process thread, before the devices' callbacks: clears the outputs no device
        fills. Never allocates, locks or waits. */
    void silenceUnfilled (jack_nframes_t frames) const noexcept;

private:
    struct Port;
    Port* find (const juce::String& name) const noexcept;
    Port* find (const jack_port_t* port) const noexcept;

    const JackLibrary& library;
    jack_client_t* const client;
    /** The ports as a list that only grows, newest first: the process thread walks it as the
        link's thread adds to it. */
    std::atomic<Port*> newest { nullptr };

    JUCE_DECLARE_NON_COPYABLE (JackClientPorts)
};
