#include "engine/devices/SoundServerCheck.h"
#include "engine/devices/alsa/AlsaDeviceNames.h"
#include "engine/devices/pulse/PulseClientLibrary.h"
#include "engine/devices/pulse/PulseServerSockets.h"
#include "engine/devices/SoundServerQuestion.h"
#include "engine/devices/jack/JackServerLink.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace
{
using SoundServerCheck::Server;
using SoundServerCheck::clientName;

/** How soon a server that refused for a full queue is asked again. */
constexpr auto refusedAgainAfter = std::chrono::milliseconds (250);

/** The last answer of the PulseAudio protocol's server denied the program's client access. */
std::atomic<bool> pulseDeniesAccess { false };

//==============================================================================
// JACK: the server's socket tells whether one runs, and the program's own client on it whether
// it answers (see JackServerLink): no client comes and goes to ask.
SoundServerQuestion::Ask askJack()
{
    auto* link = JackServerLink::get();
    if (link == nullptr)
        return {};
    return [link] { return link->awaitAnswer(); };
}

//==============================================================================
// The PulseAudio protocol: a client connected, never starting a server, on a main loop run on
// the asking thread until the server took the client or refused it.

/** One connection's outcome: 0 when the server took the client, else the client library's error. */
int connectOnce (const PulseClientLibrary& f)
{
    auto* loop = f.newPlainMainLoop();
    if (loop == nullptr)
        return 0;

    int error = 0;
    if (auto* context = f.newContext (f.plainMainLoopApi (loop), clientName))
    {
        if (f.connect (context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            error = f.contextError (context);

        for (auto state = f.contextState (context); error == 0 && state != PA_CONTEXT_READY; state = f.contextState (context))
        {
            if (! PA_CONTEXT_IS_GOOD (state))
                error = f.contextError (context);
            else if (f.iteratePlainMainLoop (loop, 1, nullptr) < 0)
                error = PA_ERR_INTERNAL;
        }
        f.disconnect (context);
        f.releaseContext (context);
    }
    f.freePlainMainLoop (loop);
    return error;
}

SoundServerQuestion::Ask askPulse()
{
    auto library = PulseClientLibrary::load (PulseClientLibrary::systemLibraryFile);
    if (! library.has_value())
        return {};

    // The library gives up on a server that took the connection and then said nothing for 30 s:
    // no answer. It also reports a socket whose queue is full as a refused connection, as it does
    // one that nobody listens on or none: a refusal is silence only while a socket it tried has
    // its queue full, and otherwise finds no server running. A stopped server's queue fills as
    // clients give up on it, so a long silence always ends in refusals. A server that answers
    // with an error of another kind runs: its devices fail on their own, and one that denies the
    // program access refuses them all.
    return [f = *library]
    {
        for (;;)
        {
            const auto error = connectOnce (f);
            if (error == PA_ERR_TIMEOUT)
                continue;
            pulseDeniesAccess = error == PA_ERR_ACCESS;
            if (error != PA_ERR_CONNECTIONREFUSED)
                return true;
            if (! PulseServerSockets::anyQueueFull())
                return false;
            std::this_thread::sleep_for (refusedAgainAfter);
        }
    };
}

//==============================================================================
// Made once and never destroyed: a question may still wait on its server as the process ends.
SoundServerQuestion& question (Server server)
{
    if (server == Server::jack)
    {
        static auto* const jack = new SoundServerQuestion ("the JACK server", "JACK Check", askJack());
        return *jack;
    }
    static auto* const pulse = new SoundServerQuestion ("the sound server", "Pulse Check", askPulse());
    return *pulse;
}

/** The device types that talk to a server, by JUCE's type names ("ALSA HW" lists the hardware
    alone, which no server stands before). */
struct TypeOnServer
{
    const char* typeName;
    Server server;
};
constexpr TypeOnServer typesOnServers[] = {
    { "JACK", Server::jack },
    { "ALSA", Server::pulse },
};

std::optional<Server> serverOf (const juce::String& deviceTypeName)
{
    for (const auto& entry : typesOnServers)
        if (deviceTypeName == entry.typeName)
            return entry.server;
    return std::nullopt;
}

/** The server that a device of the type goes through: the type's, but none for the hardware of
    ALSA's type. */
std::optional<Server> serverOfDevice (const juce::String& deviceTypeName, const juce::String& deviceName)
{
    const auto server = serverOf (deviceTypeName);
    if (server == Server::pulse && ! AlsaDeviceNames::goesThroughPulseServer (deviceName))
        return std::nullopt;
    return server;
}

/** The server that the manager's current device goes through; with none, its type's default. */
std::optional<Server> serverOfDevice (juce::AudioDeviceManager& manager)
{
    if (const auto* device = manager.getCurrentAudioDevice())
        return serverOfDevice (device->getTypeName(), device->getName());
    const auto* type = manager.getCurrentDeviceTypeObject();
    return type != nullptr ? serverOfDevice (type->getTypeName(), {}) : std::nullopt;
}

void addServerOf (std::vector<Server>& servers, const juce::String& deviceTypeName)
{
    if (const auto server = serverOf (deviceTypeName))
        if (std::find (servers.begin(), servers.end(), *server) == servers.end())
            servers.push_back (*server);
}

/** The servers that the manager's current type and device talk to. */
std::vector<Server> serversOf (juce::AudioDeviceManager& manager)
{
    std::vector<Server> servers;
    // With no type chosen yet, or after an open that failed, the manager uses its first type.
    if (auto* type = manager.getCurrentDeviceTypeObject())
        addServerOf (servers, type->getTypeName());
    if (const auto* device = manager.getCurrentAudioDevice())
        addServerOf (servers, device->getTypeName());
    return servers;
}

/** The first of the servers that does not answer, each asked at once; none when all answer. */
std::optional<Server> firstSilent (const std::vector<Server>& servers, const juce::String& skippedCall)
{
    for (const auto server : servers)
        question (server).begin();

    std::optional<Server> silent;
    for (const auto server : servers)
        if (! question (server).mayCall (skippedCall, SoundServerCheck::answerLimitMs) && ! silent.has_value())
            silent = server;
    return silent;
}
/** The log's name of the server; empty for none. */
juce::String nameOf (std::optional<Server> server)
{
    return server.has_value() ? question (*server).getServerName() : juce::String();
}
} // namespace

namespace SoundServerCheck
{
bool serverAnswers (Server server, int limitMs)
{
    return question (server).answers (limitMs);
}

juce::uint32 serverReturns()
{
    return question (Server::jack).getReturns() + question (Server::pulse).getReturns();
}

bool isServerAway (Server server)
{
    return question (server).isAway();
}

bool mayCallServer (Server server, const juce::String& skippedCall)
{
    return question (server).mayCall (skippedCall, answerLimitMs);
}

bool mayCallDeviceType (const juce::String& deviceTypeName, const juce::String& skippedCall)
{
    return silentServerOfDeviceType (deviceTypeName, skippedCall).isEmpty();
}

juce::String silentServerOfDeviceType (const juce::String& deviceTypeName, const juce::String& skippedCall)
{
    const auto server = serverOf (deviceTypeName);
    return server.has_value() && ! mayCallServer (*server, skippedCall) ? nameOf (server) : juce::String();
}

void scanForDevices (juce::AudioIODeviceType& type, const juce::String& skippedScan)
{
    if (mayCallDeviceType (type.getTypeName(), skippedScan))
        type.scanForDevices();
}

bool mayCallDevices (juce::AudioDeviceManager& manager, const juce::String& skippedCall)
{
    return silentServerOfDevices (manager, skippedCall).isEmpty();
}

juce::String silentServerOfDevices (juce::AudioDeviceManager& manager, const juce::String& skippedCall)
{
    return nameOf (firstSilent (serversOf (manager), skippedCall));
}

DevicesServer devicesServer (juce::AudioDeviceManager& manager)
{
    using State = DevicesServer::State;
    const auto server = serverOfDevice (manager);
    if (! server.has_value())
        return {};
    auto& asked = question (*server);
    const auto state = asked.isSilent() ? State::silent
                     : asked.isAway()   ? State::gone
                     : asked.isDown()   ? State::notRunning
                                        : State::answers;
    return { state, asked.getServerName() };
}

void beginAsking (juce::AudioDeviceManager& manager)
{
    for (const auto server : serversOf (manager))
        question (server).begin();
}

bool isDeviceServerAway (const juce::String& deviceTypeName, const juce::String& deviceName)
{
    const auto server = serverOfDevice (deviceTypeName, deviceName);
    return server.has_value() && isServerAway (*server);
}

bool isDeviceServerDown (const juce::String& deviceTypeName, const juce::String& deviceName)
{
    const auto server = serverOfDevice (deviceTypeName, deviceName);
    return server.has_value() && question (*server).isDown();
}

bool doesDeviceServerDenyAccess (const juce::String& deviceTypeName, const juce::String& deviceName)
{
    return serverOfDevice (deviceTypeName, deviceName) == Server::pulse && pulseDeniesAccess.load();
}

bool isDevicesServerAway (juce::AudioDeviceManager& manager)
{
    const auto server = serverOfDevice (manager);
    return server.has_value() && isServerAway (*server);
}

juce::String firstSilentServer (const juce::String& skippedCall)
{
    std::vector<Server> servers;
    for (const auto& entry : typesOnServers)
        addServerOf (servers, entry.typeName);
    return nameOf (firstSilent (servers, skippedCall));
}
} // namespace SoundServerCheck
