#include "engine/devices/pulse/PulseClientConfig.h"
#include "engine/devices/FileStamps.h"
#include "engine/devices/pulse/PulseConfigParser.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr const char* systemConfiguration = "/etc/pulse/client.conf";

/** The files the library may take its configuration from, as its variables name them. */
struct Sources
{
    std::optional<std::string> named; // PULSE_CLIENTCONFIG's: none other is then read
    std::vector<std::string> user;

    bool operator== (const Sources&) const = default;
};

Sources sourcesNow()
{
    Sources sources;
    if (const auto* named = std::getenv ("PULSE_CLIENTCONFIG"))
    {
        sources.named = named;
        return sources;
    }

    // The library looks for the user's file in its own configuration folder, not XDG_CONFIG_HOME.
    if (const auto* folder = std::getenv ("PULSE_CONFIG_PATH"))
    {
        sources.user = { std::string (folder) + "/client.conf" };
    }
    else
    {
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName().toStdString();
        sources.user = { home + "/.pulse/client.conf", home + "/.config/pulse/client.conf" };
    }
    return sources;
}

/** Opens the file that the library takes its configuration from, as the library chooses it: the
    named one alone; else the first of the user's that opens, or the system's where the last of
    them is missing (one that cannot be read means no configuration). -1 for none. */
int openConfiguration (const Sources& sources, FileStamps& stamps, std::string& opened)
{
    int error = 0;
    auto tryOpening = [&] (const std::string& path)
    {
        stamps.note (path);
        const auto fd = PulseConfigParser::open (path);
        error = errno;
        opened = path;
        return fd;
    };

    if (sources.named.has_value())
        return tryOpening (*sources.named);

    for (const auto& path : sources.user)
        if (const auto fd = tryOpening (path); fd >= 0)
            return fd;
    if (error != ENOENT)
        return -1;
    return tryOpening (systemConfiguration);
}

struct LastReading
{
    Sources sources;
    FileStamps stamps;
    PulseClientConfig::Reading reading;
};

PulseClientConfig::Reading readAfresh (const Sources& sources, FileStamps& stamps)
{
    std::string path;
    const auto fd = openConfiguration (sources, stamps, path);
    if (fd < 0)
        return {};

    PulseConfigParser parser (stamps);
    parser.readOpenedFile (path, fd);
    parser.readFolderOf (path);
    if (parser.isPastBounds())
        return { false, {}, parser.getFilesRead() };
    return { true, parser.getDefaultServer(), parser.getFilesRead() };
}
} // namespace

namespace PulseClientConfig
{
Reading read()
{
    // Never destroyed: a question may still ask as the process ends.
    static auto* const lock = new std::mutex();
    static auto* const last = new std::optional<LastReading>();

    const auto sources = sourcesNow();
    const std::scoped_lock hold (*lock);
    if (! (last->has_value() && (*last)->sources == sources && (*last)->stamps.areCurrent()))
    {
        auto& fresh = last->emplace();
        fresh.sources = sources;
        fresh.reading = readAfresh (sources, fresh.stamps);
    }
    return (*last)->reading;
}
} // namespace PulseClientConfig
