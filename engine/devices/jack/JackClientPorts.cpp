/*
 * Keeps registered ports in a singly linked list whose nodes are freed only by the destructor, so
 * the process thread can walk it without a lock. take looks ports up by name, giveBack and
 * markFilled by handle, and silenceUnfilled walks the list at each cycle. Two flags carry a
 * device's use: taken reserves a port, filled stops its silencing.
 */
#include "engine/devices/jack/JackClientPorts.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <utility>

struct JackClientPorts::Port
{
    const juce::String name;
    const bool isInput;
    jack_port_t* const port;
    Port* const older;
    /** The link's thread alone: a device holds it. */
    bool taken = true;
    std::atomic<bool> filled { false };
};

JackClientPorts::JackClientPorts (const JackLibrary& jackLibrary, jack_client_t* jackClient) : library (jackLibrary), client (jackClient)
{
}

// The client's process thread no longer runs: its client is closed, or kept for good with it.
JackClientPorts::~JackClientPorts()
{
    // The older link is read before the node that holds it is deleted.
    for (auto* port = newest.load(); port != nullptr;)
        delete std::exchange (port, port->older);
}

jack_port_t* JackClientPorts::take (const juce::String& wanted, bool isInput)
{
    // With "out_1" taken and "out_1-2" free but running the other way, the first two passes find
    // ports they cannot use, and the third registers "out_1-3".
    for (int copy = 1;; ++copy)
    {
        const auto name = copy == 1 ? wanted : wanted + "-" + juce::String (copy);
        auto* kept = find (name);
        if (kept == nullptr)
        {
            auto* port = library.portRegister (client, name.toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, isInput ? JackPortIsInput : JackPortIsOutput, 0);
            // The node is complete, its older link included, before the store publishes it. Load
            // and store need not be one atomic step, as one thread alone adds.
            if (port != nullptr)
                newest.store (new Port { name, isInput, port, newest.load() });
            return port;
        }
        if (! kept->taken && kept->isInput == isInput)
        {
            kept->taken = true;
            return kept->port;
        }
    }
}

void JackClientPorts::giveBack (const std::vector<jack_port_t*>& ports)
{
    // A null handle, which take returns on refusal, matches no node and is skipped.
    for (auto* port : ports)
        if (auto* kept = find (port))
        {
            library.portDisconnect (client, port);
            kept->taken = false;
        }
}

void JackClientPorts::markFilled (const std::vector<jack_port_t*>& outputs, bool filled) noexcept
{
    for (auto* port : outputs)
        if (auto* kept = find (port))
            kept->filled = filled;
}

// The client's process thread.
void JackClientPorts::silenceUnfilled (jack_nframes_t frames) const noexcept
{
    for (auto* port = newest.load(); port != nullptr; port = port->older)
        if (! port->isInput && ! port->filled.load())
            if (auto* buffer = static_cast<float*> (library.portBuffer (port->port, frames)))
                juce::FloatVectorOperations::clear (buffer, (int) frames);
}

JackClientPorts::Port* JackClientPorts::find (const juce::String& name) const noexcept
{
    for (auto* port = newest.load(); port != nullptr; port = port->older)
        if (port->name == name)
            return port;
    return nullptr;
}

JackClientPorts::Port* JackClientPorts::find (const jack_port_t* wanted) const noexcept
{
    for (auto* port = newest.load(); port != nullptr; port = port->older)
        if (port->port == wanted)
            return port;
    return nullptr;
}
