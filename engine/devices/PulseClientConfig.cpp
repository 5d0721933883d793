#include "engine/devices/PulseClientConfig.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
/** The settings of the library's client configuration: it stops reading a file at any other. */
constexpr const char* clientSettings[] = { "autospawn", "daemon-binary", "extra-arguments", "default-sink",
                                           "default-source", "default-server", "default-dbus-server", "cookie-file",
                                           "disable-shm", "enable-shm", "enable-memfd", "shm-size-bytes",
                                           "auto-connect-localhost", "auto-connect-display" };

/** Deeper includes than any configuration has are taken for a loop. */
constexpr int maxIncludeDepth = 8;

bool isClientSetting (const juce::String& key)
{
    return std::any_of (std::begin (clientSettings), std::end (clientSettings), [&] (const char* setting) { return key == setting; });
}

bool isReadable (const juce::File& file)
{
    return file.existsAsFile() && file.hasReadAccess();
}

/** Reads a configuration file's default-server into `server` (empty: none) as the library does,
    following its ".include" lines, up to the first line that the library rejects: no '=', a
    setting it does not know or a broken section header. False where it stopped at one, which ends
    the including file too. */
bool readDefaultServer (const juce::File& file, juce::String& server, int depth = 0)
{
    for (const auto& text : juce::StringArray::fromLines (file.loadFileAsString()))
    {
        const auto line = text.initialSectionNotContaining ("#;").trimStart();
        if (line.isEmpty())
            continue;

        if (line.startsWith (".include "))
        {
            const auto included = file.getParentDirectory().getChildFile (line.substring (9).trim());
            if (included.existsAsFile() && (depth == maxIncludeDepth || ! readDefaultServer (included, server, depth + 1)))
                return false;
            continue;
        }

        if (line.startsWithChar ('['))
        {
            if (! line.endsWithChar (']'))
                return false;
            continue;
        }

        const auto key = line.upToFirstOccurrenceOf ("=", false, false).trim();
        if (! line.containsChar ('=') || ! isClientSetting (key))
            return false;
        if (key == "default-server")
            server = line.fromFirstOccurrenceOf ("=", false, false).trim();
    }
    return true;
}

/** The client configuration the library reads: the file that PULSE_CLIENTCONFIG names (none when
    it cannot be read), else the user's, else the system's. */
std::optional<juce::File> clientConfiguration()
{
    const auto here = juce::File::getCurrentWorkingDirectory();
    if (std::getenv ("PULSE_CLIENTCONFIG") != nullptr)
    {
        const auto named = here.getChildFile (juce::SystemStats::getEnvironmentVariable ("PULSE_CLIENTCONFIG", {}));
        return isReadable (named) ? std::optional (named) : std::nullopt;
    }

    // The library looks for the user's file in its own configuration folder, not XDG_CONFIG_HOME.
    juce::Array<juce::File> files;
    if (std::getenv ("PULSE_CONFIG_PATH") != nullptr)
    {
        files.add (here.getChildFile (juce::SystemStats::getEnvironmentVariable ("PULSE_CONFIG_PATH", {})).getChildFile ("client.conf"));
    }
    else
    {
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        files.addArray ({ home.getChildFile (".pulse/client.conf"), home.getChildFile (".config/pulse/client.conf") });
    }
    files.add (juce::File ("/etc/pulse/client.conf"));

    for (const auto& file : files)
        if (isReadable (file))
            return file;
    return std::nullopt;
}
} // namespace

namespace PulseClientConfig
{
std::optional<juce::String> defaultServer()
{
    const auto configuration = clientConfiguration();
    if (! configuration.has_value())
        return std::nullopt;

    juce::String server;
    readDefaultServer (*configuration, server);

    // Sorted as the library's scandir() sorts them, by the process's collation.
    auto more = juce::File (configuration->getFullPathName() + ".d").findChildFiles (juce::File::findFiles, false, "*.conf");
    std::sort (more.begin(), more.end(), [] (const juce::File& a, const juce::File& b)
    {
        return std::strcoll (a.getFileName().toRawUTF8(), b.getFileName().toRawUTF8()) < 0;
    });
    for (const auto& file : more)
        readDefaultServer (file, server);

    return server.isNotEmpty() ? std::optional (server) : std::nullopt;
}
} // namespace PulseClientConfig
