#pragma once
#include "engine/devices/jack/JackLibrary.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// A patchbay on the test's JACK server, as a persistent one or a session manager's connection
// keeper runs: a client of its own that puts the connections it keeps back wherever they are
// missing, every few milliseconds, from a thread of its own, until it goes. Made once the server
// runs.
class JackPatchbay
{
public:
    /** A connection from an output port to an input port, both named in full ("system:capture_1"). */
    struct Connection
    {
        juce::String from, to;
    };

    JackPatchbay (std::vector<Connection> kept, std::chrono::milliseconds interval) : library (JackLibrary::get())
    {
        jack_status_t status {};
        client = library != nullptr ? library->clientOpen ("patchbay", JackNoStartServer, &status) : nullptr;
        if (client == nullptr || library->activate (client) != 0)
            return;
        keeper = std::thread ([this, kept = std::move (kept), interval]
        {
            while (! ending.load())
            {
                // The server refuses a connection that is there (EEXIST) or whose port is not.
                for (const auto& connection : kept)
                    if (library->connect (client, connection.from.toRawUTF8(), connection.to.toRawUTF8()) == 0)
                        ++putBack;
                std::this_thread::sleep_for (interval);
            }
        });
    }

    ~JackPatchbay()
    {
        ending = true;
        if (keeper.joinable())
            keeper.join();
        if (client != nullptr)
            library->clientClose (client);
    }

    bool isRunning() const { return keeper.joinable(); }
    /** How many connections it has put back that were missing. */
    int connectionsPutBack() const { return putBack.load(); }

private:
    const JackLibrary* const library;
    jack_client_t* client = nullptr;
    std::atomic<bool> ending { false };
    std::atomic<int> putBack { 0 };
    std::thread keeper;

    JUCE_DECLARE_NON_COPYABLE (JackPatchbay)
};
