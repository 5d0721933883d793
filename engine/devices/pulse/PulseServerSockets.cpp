#include "engine/devices/pulse/PulseServerSockets.h"
#include "engine/devices/pulse/PulseClientConfig.h"
#include "engine/devices/UnixSocketQueues.h"

#include <cstdlib>
#include <optional>

namespace
{
/** The library's server list: PULSE_SERVER, else its client configuration's default-server;
    none where neither names one, and unknown where the configuration is past the reader's bounds. */
struct ServerList
{
    bool isKnown = true;
    std::optional<juce::String> servers;
};

ServerList serverList()
{
    if (std::getenv ("PULSE_SERVER") != nullptr)
        return { true, juce::SystemStats::getEnvironmentVariable ("PULSE_SERVER", {}) };

    const auto configuration = PulseClientConfig::read();
    if (configuration.defaultServer.isEmpty())
        return { configuration.isKnown, std::nullopt };
    return { true, configuration.defaultServer };
}

/** The socket path of one entry of a server list ("{machine}unix:/path", "/path"); empty for an
    entry of another machine or an address of another kind (tcp:host). */
juce::String socketPathOf (juce::String entry, const juce::String& machine)
{
    if (entry.startsWithChar ('{'))
    {
        const auto thisMachine = "{" + machine + "}";
        if (! entry.startsWith (thisMachine))
            return {};
        entry = entry.substring (thisMachine.length());
    }
    if (entry.startsWith ("unix:"))
        return entry.substring (5);
    return entry.startsWithChar ('/') ? entry : juce::String();
}

/** The user's runtime folder as the library finds it; without one in the environment, the link
    that the library keeps in its configuration folder, named after the machine. */
juce::String runtimeFolder (const juce::String& machine)
{
    if (const auto folder = juce::SystemStats::getEnvironmentVariable ("PULSE_RUNTIME_PATH", {}); folder.isNotEmpty())
        return folder;
    if (const auto folder = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {}); folder.isNotEmpty())
        return folder + "/pulse";

    auto configuration = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    if (configuration.isEmpty())
        configuration = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config").getFullPathName();
    return configuration + "/pulse/" + machine + "-runtime";
}
} // namespace

namespace PulseServerSockets
{
juce::StringArray candidates()
{
    const auto list = serverList();
    // No socket is taken for the library's where its list is unknown: a refusal then finds no
    // server, rather than one that the library may not have tried.
    if (! list.isKnown)
        return {};

    const auto machine = machineId();
    juce::StringArray paths;
    if (list.servers.has_value())
    {
        for (const auto& entry : juce::StringArray::fromTokens (*list.servers, " \t\n", {}))
            if (const auto path = socketPathOf (entry, machine); path.isNotEmpty())
                paths.addIfNotAlreadyThere (path);
        return paths;
    }

    paths.add (runtimeFolder (machine) + "/native");
    paths.add ("/var/run/pulse/native");
    return paths;
}

juce::String machineId()
{
    // The first file that opens stands, even an empty one: the host name then does.
    for (const auto* path : { "/etc/machine-id", "/var/lib/dbus/machine-id" })
    {
        const juce::File file (path);
        if (! (file.existsAsFile() && file.hasReadAccess()))
            continue;
        if (const auto id = file.loadFileAsString().substring (0, 32).initialSectionNotContaining ("\r\n"); id.isNotEmpty())
            return id;
        break;
    }
    return juce::SystemStats::getComputerName();
}

bool anyQueueFull()
{
    return UnixSocketQueues::anyFull (candidates());
}
} // namespace PulseServerSockets
